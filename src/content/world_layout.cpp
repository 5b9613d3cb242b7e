/*
 * Builds the world's game objects from the areas' JSON: spawn points, trainer stations, boats,
 * checkpoints, bridges, block volumes and gate pairs. CheckTriggerData looks over the block
 * indexes and gate pairs and reports the first mistake; the building functions read the same
 * fields without testing them, so the check belongs before the build. BuildWorldLists makes one
 * switched-off group per area under each of four roots and returns them in four parallel lists,
 * while BuildAreaScene builds one island on its own. Parts are found by child index, so the order
 * in which children are created is part of the layout.
 */
#include "content/world_layout.h"

#include <string>

#include "battle/point_spawn_animal.h"
#include "camera/trigger_catch.h"
#include "content/boat_model.h"
#include "content/bridge_model.h"
#include "content/figures.h"
#include "content/island.h"
#include "content/model_parts.h"
#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/face_camera.h"
#include "world/checkpoint.h"
#include "world/manager_trigger.h"
#include "world/trigger_block.h"
#include "world/trigger_boat.h"
#include "world/trigger_brigde.h"
#include "world/trigger_npc.h"
#include "world/trigger_optimze.h"

namespace game {

namespace {

constexpr int kTrainers = 24;  // every station carries one model per trainer of the world

// Reads three elements without testing them; IsVec3 is the matching test, used on gate pairs and
// their points.
glm::vec3 Vec3(const engine::Json& j) {
    return {static_cast<float>(j[0].AsDouble()), static_cast<float>(j[1].AsDouble()),
            static_cast<float>(j[2].AsDouble())};
}

// A place of the layout, standing on its island's ground.
glm::vec3 OnGround(int idArea, const engine::Json& j) {
    // The y in the data is a height above the ground, not above zero: 0.5 where the ground is at 2
    // gives 2.5. The result is used as a local position, which holds because this code leaves the
    // groups above these objects at their default place.
    glm::vec3 p = Vec3(j);
    p.y += IslandGroundHeight(idArea, p.x, p.z);
    return p;
}

engine::GameObject& Shape(engine::Engine& e, engine::GameObject& parent, const char* name,
                          engine::MeshShape shape, glm::vec3 at, glm::vec3 size, glm::vec4 color) {
    return MeshPart(e, parent, name, shape, at, size, color).gameObject();
}

// Adds a volume to be entered rather than bumped into. With the object on the ground, a center of
// half the height stands the box on it: height 3 and center 1.5 cover 0 to 3.
void Volume(engine::GameObject& o, glm::vec3 size, glm::vec3 center = {0, 0, 0}) {
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    box.center = center;
}

// Each call adds the next child, so moving a call, or adding one in between, shifts the indexes by
// which other code finds the parts.
engine::GameObject& Child(engine::Engine& e, engine::GameObject& parent, const std::string& name) {
    return e.CreateObject(name, &parent);
}

// A panel hanging in the world, turned toward the camera: `size` in interface units, 100 to a unit.
engine::GameObject& WorldBoard(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                               glm::vec3 at, glm::vec2 size) {
    engine::GameObject& board = Child(e, parent, name);
    board.transform().localPosition = at;
    board.transform().localScale = glm::vec3(0.01f);
    board.AddComponent<engine::RectTransform>().sizeDelta = size;
    board.AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
    board.AddComponent<FaceCamera>();
    // The backdrop sits on the board itself, not on a child, so the first part a caller adds is
    // still child 0.
    auto& back = board.AddComponent<engine::Image>();
    back.sprite = "rounded";
    back.color = {0.1f, 0.12f, 0.18f, 0.8f};
    back.raycastTarget = false;
    return board;
}

engine::GameObject& UiPart(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                           glm::vec2 at, glm::vec2 size) {
    engine::GameObject& o = Child(e, parent, name);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return o;
}

void UiPicture(engine::GameObject& o, const char* sprite, glm::vec4 color) {
    auto& image = o.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = color;
    image.raycastTarget = false;
}

// The boat's board of two mission rows, as the HUD shows them: in each row child 1 is the label
// and child 2's child 0 the completion mark.
void BuildMissionBoard(engine::Engine& e, engine::GameObject& board) {
    const struct {
        const char* name;
        const char* icon;
        glm::vec4 color;
        float y;
    } rows[] = {{"CatchRow", "circle", {1, 0.85f, 0.3f, 1}, 45},
                {"MedalRow", "star", {1, 0.7f, 0.2f, 1}, -45}};
    for (const auto& row : rows) {
        engine::GameObject& r = UiPart(e, board, row.name, {0, row.y}, {340, 80});
        // The icon has to be made first: it takes index 0 and so puts the label at 1 and the mark
        // at 2.
        UiPicture(UiPart(e, r, "Icon", {-125, 0}, {60, 60}), row.icon, row.color);
        auto& label = UiPart(e, r, "Label", {10, 0}, {180, 80}).AddComponent<engine::Text>();
        label.text = "0";
        label.fontSize = 52;
        label.bold = true;
        engine::GameObject& mark = UiPart(e, r, "Mark", {130, 0}, {56, 56});
        engine::GameObject& check = UiPart(e, mark, "Check", {0, 0}, {56, 56});
        UiPicture(check, "star", {0.35f, 0.9f, 0.4f, 1});
        // Only the inner object is switched off. Its parent stays on, so turning this one child on
        // is enough to show the mark.
        check.SetActive(false);
    }
}

// A station's medal board: two marks, at child 0's child 2's child 0 and child 1's child 2's child 0,
// both shown once the trainer's medal is won.
void BuildMedalBoard(engine::Engine& e, engine::GameObject& board) {
    float x = -60;
    for (const char* medal : {"Medal1", "Medal2"}) {
        engine::GameObject& m = UiPart(e, board, medal, {x, 0}, {100, 100});
        // A circle of 100 under one of 70 leaves a grey ring 15 wide. The two take indexes 0 and
        // 1, which puts the holder of the star at 2.
        UiPicture(UiPart(e, m, "Frame", {0, 0}, {100, 100}), "circle", {0.55f, 0.56f, 0.6f, 1});
        UiPicture(UiPart(e, m, "Hollow", {0, 0}, {70, 70}), "circle", {0.3f, 0.31f, 0.36f, 1});
        engine::GameObject& holder = UiPart(e, m, "Mark", {0, 0}, {100, 100});
        engine::GameObject& check = UiPart(e, holder, "Check", {0, 0}, {84, 84});
        UiPicture(check, "star", {1, 0.8f, 0.2f, 1});
        check.SetActive(false);
        x += 120;
    }
}

// The trainer's number gives both places: 13 is station 13 % 4 = 1 of area 13 / 4 = 3. The
// station's children come in a fixed order: stand, medal board, trigger, then the 24 model slots
// at indexes 3 to 26.
void BuildTrainerStation(engine::Engine& e, engine::GameObject& entry, const engine::Json& data, int idNPC) {
    engine::GameObject& station = Child(e, entry, "Trainer" + std::to_string(idNPC % 4));
    station.transform().localPosition = OnGround(idNPC / 4, data.Get("position"));
    // Gathers the decoration under one child, so that a new pole or banner does not shift the
    // indexes of the station's other children.
    engine::GameObject& stand = Child(e, station, "Stand");
    Shape(e, stand, "Platform", engine::MeshShape::Cylinder, {0, 0.15f, 0}, {4.5f, 0.3f, 4.5f},
          Rgb(236, 228, 210));
    Shape(e, stand, "Ring", engine::MeshShape::Cylinder, {0, 0.32f, 0}, {3.2f, 0.06f, 3.2f},
          Rgb(230, 90, 80));
    Shape(e, stand, "Pole", engine::MeshShape::Cylinder, {2.0f, 2.0f, -1.2f}, {0.15f, 4.0f, 0.15f},
          Rgb(120, 90, 60));
    Shape(e, stand, "Banner", engine::MeshShape::Box, {2.5f, 3.4f, -1.2f}, {1.0f, 0.8f, 0.05f},
          Rgb(240, 90, 80));
    // The medal board, on a post beside the trainer.
    Shape(e, stand, "Post", engine::MeshShape::Cylinder, {-2.4f, 1.2f, -1.2f}, {0.12f, 2.4f, 0.12f},
          Rgb(120, 90, 60));
    BuildMedalBoard(e, WorldBoard(e, station, "MedalBoard", {-2.4f, 3.1f, -1.2f}, {260, 140}));
    engine::GameObject& volume = Child(e, station, "TriggerNPC");
    volume.transform().localPosition = {0, 1, -3.2f};
    Volume(volume, {3.5f, 2.5f, 2.0f});
    auto& trigger = volume.AddComponent<TriggerNPC>();
    trigger.idNPC = idNPC;
    trigger.idBlock = static_cast<int>(data.Get("idBlock").AsInt());
    // Every slot exists so that slot t belongs to trainer t, but just the station's own trainer
    // gets a figure. The other 23 stay empty and switched off: across 24 stations that is 24
    // figures instead of 576.
    for (int t = 0; t < kTrainers; ++t) {
        engine::GameObject& slot = Child(e, station, "TrainerModel" + std::to_string(t));
        slot.transform().localPosition = {0, 0.3f, 0};
        slot.transform().SetLocalEulerAngles({0, 180, 0});
        if (t == idNPC) BuildTrainerFigure(e, slot, t);
        slot.SetActive(t == idNPC);
    }
}

// A wild spawn point: its slots' kinds, its four posts and its catch volume.
PointSpawnAnimal& BuildSpawnPoint(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                                  int id, const engine::Json& point) {
    engine::GameObject& pointObject = Child(e, parent, name);
    pointObject.transform().localPosition = OnGround(id, point.Get("position"));
    auto& spawn = pointObject.AddComponent<PointSpawnAnimal>();
    spawn.idArea = id;
    const engine::Json& slots = point.Get("slots");
    // A missing number reads as -1, the one value outside the kinds 0 to 9 that CheckPoint
    // accepts.
    spawn.idAnimalInArea1 = static_cast<int>(slots[0].AsInt(-1));
    spawn.idAnimalInArea2 = static_cast<int>(slots[1].AsInt(-1));
    spawn.idAnimalInArea3 = static_cast<int>(slots[2].AsInt(-1));
    spawn.idAnimalInArea4 = static_cast<int>(slots[3].AsInt(-1));
    // A catch point offers its monster from the start; the first game's point offers
    // its one kind, without a time limit, until the player has caught it.
    spawn.isCatch = point.Get("isCatch").AsBool(false);
    spawn.isForFirstGame = point.Get("isForFirstGame").AsBool(false);
    // Posts of the four slots, around the point.
    const glm::vec3 posts[] = {{-2, 0, 2}, {2, 0, 2}, {-2, 0, -2}, {2, 0, -2}};
    // The posts take indexes 0 to 3 in slot order, with the catch volume after them at 4.
    for (int k = 0; k < 4; ++k) {
        Child(e, pointObject, "Post" + std::to_string(k + 1)).transform().localPosition = posts[k];
    }
    engine::GameObject& catchVolume = Child(e, pointObject, "TriggerCatch");
    Volume(catchVolume, {5, 3, 5}, {0, 1.5f, 0});
    catchVolume.AddComponent<TriggerCatch>();
    catchVolume.SetActive(false);
    return spawn;
}

// The gate pairs of an area, beside its block volumes: each a ManagerTrigger whose children 0 and 1
// are the two gates and child 2 the passage between them, holding the passage's own spawn points.
// The passage waits hidden until the player walks in through one of the gates. Its points are not
// among the area's spawn groups: they keep the levels the data gives them.
void BuildGatePairs(engine::Engine& e, engine::GameObject& blocks, const engine::Json& area) {
    if (!area.Has("gates")) return;
    const int id = static_cast<int>(area.Get("id").AsInt());
    int n = 0;
    for (const engine::Json& pair : area.Get("gates").AsArray()) {
        engine::GameObject& manager = Child(e, blocks, "GatePair" + std::to_string(n++));
        manager.AddComponent<ManagerTrigger>();
        const glm::vec3 size = Vec3(pair.Get("size"));
        std::vector<TriggerOptimze*> gates;
        for (const char* gate : {"a", "b"}) {
            engine::GameObject& g = Child(e, manager, gate[0] == 'a' ? "GateA" : "GateB");
            g.transform().localPosition = OnGround(id, pair.Get(gate));
            g.transform().SetLocalEulerAngles({0, static_cast<float>(pair.Get("yaw").AsDouble()), 0});
            Volume(g, size, {0, size.y / 2, 0});
            // The passage has to be child 2, so it does not exist yet when the gates are made. The
            // pointers are kept to hand it to both gates at the end.
            gates.push_back(&g.AddComponent<TriggerOptimze>());
            // Two stone posts mark the gate's ends.
            for (const float side : {-0.5f, 0.5f}) {
                // Placed in the gate's own frame, so the posts turn with its yaw: a gate 8 wide
                // has them at x = -4 and 4.
                Shape(e, g, "Post", engine::MeshShape::Cylinder, {side * size.x, 1.5f, 0}, {0.7f, 3.0f, 0.7f},
                      Rgb(170, 160, 150));
            }
        }
        engine::GameObject& passage = Child(e, manager, "Passage");
        const engine::Json& levels = pair.Get("levels");
        int p = 0;
        for (const engine::Json& point : pair.Get("points").AsArray()) {
            PointSpawnAnimal& spawn = BuildSpawnPoint(e, passage, "Point" + std::to_string(p++), id, point);
            // Set after building, as the levels belong to the pair and not to a single point;
            // every point of the passage gets the same range.
            spawn.minLevel = static_cast<int>(levels[0].AsInt());
            spawn.maxLevel = static_cast<int>(levels[1].AsInt());
        }
        passage.SetActive(false);
        for (TriggerOptimze* gate : gates) gate->open = &passage;
    }
}

}  // namespace

namespace {

bool IsVec3(const engine::Json& j) {
    return j.IsArray() && j.Size() == 3 && j[0].IsNumber() && j[1].IsNumber() && j[2].IsNumber();
}

// An index into a list of `count`, or an error saying what it should be.
std::optional<std::string> CheckIndex(const engine::Json& j, std::size_t count, const std::string& what) {
    // IsInt comes first, so the comparisons see a whole number, and one below zero is caught
    // before the cast to unsigned. With an empty list each index fails. For 8 blocks the text
    // reads "from 0 to 8 - 1".
    if (!j.IsInt() || j.AsInt() < 0 || static_cast<std::size_t>(j.AsInt()) >= count)
        return what + " must be a whole number from 0 to " + std::to_string(count) + " - 1, not " + j.Dump();
    return std::nullopt;
}

// Returns the end of a sentence, which each caller completes in front, so that the whole reads
// like: area 3, gate pair 0: point 2 needs four "slots".
std::optional<std::string> CheckPoint(const engine::Json& point) {
    if (!point.IsObject() || !IsVec3(point.Get("position")))
        return std::string("needs a \"position\" of three numbers");
    const engine::Json& slots = point.Get("slots");
    if (!slots.IsArray() || slots.Size() != 4) return std::string("needs four \"slots\"");
    for (const engine::Json& slot : slots.AsArray()) {
        if (!slot.IsInt() || slot.AsInt() < -1 || slot.AsInt() > 9)
            return "each slot must be a kind of the area from 0 to 9, or -1, not " + slot.Dump();
    }
    return std::nullopt;
}

std::optional<std::string> CheckGate(const engine::Json& gate) {
    if (!gate.IsObject()) return std::string("must be an object");
    // Unknown fields are refused because "yaw" may be left out: a misspelt one would otherwise
    // just count as missing and go unreported.
    for (const auto& [key, value] : gate.AsObject()) {
        if (key != "points" && key != "levels" && key != "a" && key != "b" && key != "size" && key != "yaw")
            return "has an unknown field \"" + key + "\"";
    }
    for (const char* field : {"a", "b", "size"}) {
        if (!IsVec3(gate.Get(field))) return "\"" + std::string(field) + "\" must be three numbers";
    }
    if (gate.Has("yaw") && !gate.Get("yaw").IsNumber()) return std::string("\"yaw\" must be a number");
    const engine::Json& levels = gate.Get("levels");
    // One bound on each end is enough, because the last test puts them in order: [0, 29] and [7,
    // 7] pass, [9, 4] fails. The size is tested before the elements are read.
    if (!levels.IsArray() || levels.Size() != 2 || !levels[0].IsInt() || !levels[1].IsInt() ||
        levels[0].AsInt() < 0 || levels[1].AsInt() > 29 || levels[0].AsInt() > levels[1].AsInt())
        return std::string("\"levels\" must be [lowest, highest], both from 0 to 29");
    const engine::Json& points = gate.Get("points");
    if (!points.IsArray() || points.Size() == 0)
        return std::string("\"points\" must list the passage's spawn points");
    std::size_t p = 0;
    for (const engine::Json& point : points.AsArray()) {
        if (auto error = CheckPoint(point)) return "point " + std::to_string(p) + " " + *error;
        ++p;
    }
    return std::nullopt;
}

// The counters give the place of the entry at fault within its list, from 0. The first mistake
// ends the check, so data with several shows one at a time.
std::optional<std::string> CheckAreaTriggers(const engine::Json& area) {
    const std::size_t blocks = area.Get("blocks").Size();
    std::size_t s = 0;
    for (const engine::Json& trainer : area.Get("trainers").AsArray()) {
        if (auto error = CheckIndex(trainer.Get("idBlock"), blocks, "\"idBlock\" (a block)"))
            return "trainer " + std::to_string(s) + ": " + *error;
        ++s;
    }
    std::size_t v = 0;
    for (const engine::Json& volume : area.Get("triggerBlocks").AsArray()) {
        const engine::Json& list = volume.Get("listIDBlockOpen");
        if (!list.IsArray())
            return "block volume " + std::to_string(v) + ": \"listIDBlockOpen\" must be a list";
        for (const engine::Json& i : list.AsArray()) {
            if (auto error = CheckIndex(i, blocks, "each entry of \"listIDBlockOpen\" (a block)"))
                return "block volume " + std::to_string(v) + ": " + *error;
        }
        ++v;
    }
    // Missing gates are fine, and BuildGatePairs skips them too, but a "gates" that is there and
    // not a list is a mistake.
    if (!area.Has("gates")) return std::nullopt;
    if (!area.Get("gates").IsArray()) return std::string("\"gates\" must be a list");
    std::size_t g = 0;
    for (const engine::Json& gate : area.Get("gates").AsArray()) {
        if (auto error = CheckGate(gate)) return "gate pair " + std::to_string(g) + ": " + *error;
        ++g;
    }
    return std::nullopt;
}

}  // namespace

// Returns nothing when all areas pass. The message names an area by its id as the data has it,
// while the object names made below are one higher: id 0 becomes "SpawnArea1".
std::optional<std::string> CheckTriggerData(const engine::Json& areas) {
    for (const engine::Json& area : areas.Get("areas").AsArray()) {
        if (auto error = CheckAreaTriggers(area)) return "area " + area.Get("id").Dump() + ", " + *error;
    }
    return std::nullopt;
}

// All four lists get one entry per pass, so the same index means the same area in each. That index
// is the area's place in the data, while names, ground and trainer numbers follow its id; the two
// agree when the areas are listed in order of id from 0.
WorldLists BuildWorldLists(engine::Engine& e, engine::GameObject& parent, const engine::Json& areas) {
    WorldLists lists;
    engine::GameObject& spawnRoot = Child(e, parent, "SpawnAreas");
    engine::GameObject& npcRoot = Child(e, parent, "NPCAndCheckpointAreas");
    engine::GameObject& bridgeRoot = Child(e, parent, "BridgeAreas");
    engine::GameObject& blockRoot = Child(e, parent, "TriggerBlockAreas");

    for (const engine::Json& area : areas.Get("areas").AsArray()) {
        const int id = static_cast<int>(area.Get("id").AsInt());
        const std::string suffix = std::to_string(id + 1);

        // Spawn groups, easiest first; each child of a group with a PointSpawnAnimal is a point.
        engine::GameObject& spawns = Child(e, spawnRoot, "SpawnArea" + suffix);
        // Off before anything is added beneath it, so that no point is active while the world is
        // being put together. The other three groups of the area do the same.
        spawns.SetActive(false);
        int g = 0;
        for (const engine::Json& group : area.Get("spawnGroups").AsArray()) {
            engine::GameObject& groupObject = Child(e, spawns, "Group" + std::to_string(g++));
            int p = 0;
            for (const engine::Json& point : group.Get("points").AsArray()) {
                // The returned component is left alone here: the level range stays as
                // PointSpawnAnimal has it, unlike in a gate's passage.
                BuildSpawnPoint(e, groupObject, "Point" + std::to_string(p++), id, point);
            }
        }
        lists.spawnAreas.emplace_back(&spawns);

        // Children 0-3 trainer stations, 4 the boat, 5-8 the checkpoints.
        engine::GameObject& npc = Child(e, npcRoot, "NPCAndCheckpointArea" + suffix);
        npc.SetActive(false);
        // Numbers run on across the areas: the third trainer of area 2 is 4 * 2 + 2 = 10. This
        // needs four trainers to an area; a fifth would take the next area's first number and push
        // the boat off index 4.
        int s = 0;
        for (const engine::Json& trainer : area.Get("trainers").AsArray())
            BuildTrainerStation(e, npc, trainer, 4 * id + s++);
        engine::GameObject& boat = Child(e, npc, "Boat");
        boat.transform().localPosition = OnGround(id, area.Get("boat").Get("position"));
        // The boat's bow (+z) points out to sea; the player walks up to it from the land behind.
        boat.transform().SetLocalEulerAngles(
            {0, static_cast<float>(area.Get("boat").Get("yaw").AsDouble()), 0});
        BuildBoatModel(e, boat);
        engine::GameObject& triggerBoat = Child(e, boat, "TriggerBoat");
        // Behind the stern and in the boat's own frame, so it turns with the yaw: z from -5.25 to
        // -2.75.
        triggerBoat.transform().localPosition = {0, 1, -4};
        Volume(triggerBoat, {3, 2.5f, 2.5f});
        triggerBoat.AddComponent<TriggerBoat>();
        // Hung on the trigger, not on the boat, so the board is child 0 of the trigger.
        BuildMissionBoard(e, WorldBoard(e, triggerBoat, "Board", {0, 3.2f, 0}, {380, 200}));
        int c = 0;
        for (const engine::Json& checkpoint : area.Get("checkpoints").AsArray()) {
            engine::GameObject& cp = Child(e, npc, "Checkpoint" + std::to_string(c++));
            cp.transform().localPosition = OnGround(id, checkpoint);
            // Narrow along z: the player comes back one unit before it (z - 1) and must walk onto
            // the pad to be healed, so a fallen team stays down until then.
            Volume(cp, {2.4f, 3, 0.9f}, {0, 1.5f, 0});
            cp.AddComponent<Checkpoint>();
            Shape(e, cp, "Base", engine::MeshShape::Cylinder, {0, 0.08f, 0}, {3.0f, 0.16f, 3.0f},
                  Rgb(120, 200, 230));
            engine::GameObject& marker = Child(e, cp, "Marker");
            Shape(e, marker, "Pole", engine::MeshShape::Cylinder, {0, 1.6f, 0}, {0.12f, 3.2f, 0.12f},
                  Rgb(240, 240, 240));
            Shape(e, marker, "Flag", engine::MeshShape::Box, {0.45f, 2.8f, 0}, {0.8f, 0.5f, 0.04f},
                  Rgb(80, 210, 120));
            // Pole and flag share one parent, so a single switch shows or hides both.
            marker.SetActive(false);
        }
        lists.npcAndCheckpointAreas.emplace_back(&npc);

        engine::GameObject& bridges = Child(e, bridgeRoot, "BridgeArea" + suffix);
        bridges.SetActive(false);
        int b = 0;
        for (const engine::Json& bridge : area.Get("bridges").AsArray()) {
            engine::GameObject& bridgeObject = Child(e, bridges, "Bridge" + std::to_string(b++));
            // A bridge stands over water: level with its banks, not down on the river's bed.
            const glm::vec3 at = Vec3(bridge.Get("position"));
            const float yaw = static_cast<float>(bridge.Get("yaw").AsDouble());
            // The height needs the yaw as well as the place, since the yaw decides where the two
            // ends meet the banks. The y of the data is added on top.
            bridgeObject.transform().localPosition = {at.x, at.y + IslandBridgeHeight(id, at.x, at.z, yaw),
                                                      at.z};
            bridgeObject.transform().SetLocalEulerAngles({0, yaw, 0});
            BuildBridgeDeck(e, bridgeObject);
            engine::GameObject& block = BuildBridgeGate(e, bridgeObject);
            // Not made through Volume: without isTrigger this box is solid and bars the way, while
            // the two volumes at the ends are only entered.
            block.AddComponent<engine::BoxCollider>().size = {4, 2, 1};
            const std::pair<const char*, float> ends[] = {{"TriggerBridge1", -4.5f},
                                                          {"TriggerBridge2", 4.5f}};
            for (const auto& [end, along] : ends) {
                engine::GameObject& t = Child(e, bridgeObject, end);
                t.transform().localPosition = {0, 1, along};
                Volume(t, {4, 2, 2});
                t.AddComponent<TriggerBrigde>();
            }
        }
        lists.bridgeAreas.emplace_back(&bridges);

        engine::GameObject& blocks = Child(e, blockRoot, "TriggerBlockArea" + suffix);
        blocks.SetActive(false);
        int v = 0;
        for (const engine::Json& volume : area.Get("triggerBlocks").AsArray()) {
            engine::GameObject& volumeObject = Child(e, blocks, "TriggerBlock" + std::to_string(v++));
            // Unlike a station or a checkpoint, the place is taken as it stands, without the
            // ground's height, and the box is centred on it, so y must name the middle of the
            // volume.
            volumeObject.transform().localPosition = Vec3(volume.Get("position"));
            Volume(volumeObject, Vec3(volume.Get("size")));
            auto& trigger = volumeObject.AddComponent<TriggerBlock>();
            for (const engine::Json& i : volume.Get("listIDBlockOpen").AsArray()) {
                trigger.listIDBlockOpen.push_back(static_cast<int>(i.AsInt()));
            }
        }
        // Comes after the block volumes, so that these keep the indexes they have in the data:
        // with 3 volumes the first gate pair is child 3.
        BuildGatePairs(e, blocks, area);
        lists.triggerBlockAreas.emplace_back(&blocks);
    }
    return lists;
}

// Looks the area up by id, not by its place in the list. When no entry has that id the root is
// still created and stays empty.
void BuildAreaScene(engine::Engine& e, int idArea, const engine::Json& areas) {
    engine::GameObject& root = e.CreateObject("Area" + std::to_string(idArea + 1));
    for (const engine::Json& area : areas.Get("areas").AsArray()) {
        if (area.Get("id").AsInt() == idArea) BuildIsland(e, root, idArea, area);
    }
}

}  // namespace game
