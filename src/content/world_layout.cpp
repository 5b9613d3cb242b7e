#include "content/world_layout.h"

#include <string>

#include "battle/point_spawn_animal.h"
#include "camera/trigger_catch.h"
#include "content/figures.h"
#include "content/island.h"
#include "content/model_parts.h"
#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"
#include "world/checkpoint.h"
#include "world/trigger_block.h"
#include "world/trigger_brigde.h"
#include "world/trigger_npc.h"

namespace game {

namespace {

constexpr int kTrainers = 24;  // every station carries one model per trainer of the world

glm::vec3 Vec3(const engine::Json& j) {
    return {static_cast<float>(j[0].AsDouble()), static_cast<float>(j[1].AsDouble()),
            static_cast<float>(j[2].AsDouble())};
}

// A place of the layout, standing on its island's ground.
glm::vec3 OnGround(int idArea, const engine::Json& j) {
    glm::vec3 p = Vec3(j);
    p.y += IslandGroundHeight(idArea, p.x, p.z);
    return p;
}

engine::GameObject& Shape(engine::Engine& e, engine::GameObject& parent, const char* name,
                          engine::MeshShape shape, glm::vec3 at, glm::vec3 size, glm::vec4 color) {
    return MeshPart(e, parent, name, shape, at, size, color).gameObject();
}

void Volume(engine::GameObject& o, glm::vec3 size, glm::vec3 center = {0, 0, 0}) {
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    box.center = center;
}

engine::GameObject& Child(engine::Engine& e, engine::GameObject& parent, const std::string& name) {
    return e.CreateObject(name, &parent);
}

// A board of two mission rows, as the boat and the HUD show them: in each row child 1 is the label
// and child 2's child 0 the completion mark.
void BuildMissionBoard(engine::Engine& e, engine::GameObject& board) {
    float y = 3.2f;
    for (const char* rowName : {"CatchRow", "MedalRow"}) {
        engine::GameObject& row = Child(e, board, rowName);
        row.transform().localPosition = {0, y, 0};
        Shape(e, row, "Icon", engine::MeshShape::Sphere, {-0.6f, 0, 0}, glm::vec3(0.35f), Rgb(250, 200, 70));
        Child(e, row, "Label").AddComponent<engine::Text>();
        engine::GameObject& holder = Child(e, row, "Mark");
        Shape(e, holder, "Check", engine::MeshShape::Sphere, {0.6f, 0, 0}, glm::vec3(0.3f), Rgb(90, 220, 110))
            .SetActive(false);
        y -= 0.6f;
    }
}

void BuildTrainerStation(engine::Engine& e, engine::GameObject& entry, const engine::Json& data, int idNPC) {
    engine::GameObject& station = Child(e, entry, "Trainer" + std::to_string(idNPC % 4));
    station.transform().localPosition = OnGround(idNPC / 4, data.Get("position"));
    engine::GameObject& stand = Child(e, station, "Stand");
    Shape(e, stand, "Platform", engine::MeshShape::Cylinder, {0, 0.15f, 0}, {4.5f, 0.3f, 4.5f},
          Rgb(236, 228, 210));
    Shape(e, stand, "Ring", engine::MeshShape::Cylinder, {0, 0.32f, 0}, {3.2f, 0.06f, 3.2f},
          Rgb(230, 90, 80));
    Shape(e, stand, "Pole", engine::MeshShape::Cylinder, {2.0f, 2.0f, -1.2f}, {0.15f, 4.0f, 0.15f},
          Rgb(120, 90, 60));
    Shape(e, stand, "Banner", engine::MeshShape::Box, {2.5f, 3.4f, -1.2f}, {1.0f, 0.8f, 0.05f},
          Rgb(240, 90, 80));
    // The medal board: two marks, at child 0's child 2's child 0 and child 1's child 2's child 0.
    engine::GameObject& board = Child(e, station, "MedalBoard");
    board.transform().localPosition = {-2.4f, 0, -1.2f};
    float x = -0.35f;
    for (const char* medal : {"Medal1", "Medal2"}) {
        engine::GameObject& m = Child(e, board, medal);
        m.transform().localPosition = {x, 2.6f, 0};
        Shape(e, m, "Frame", engine::MeshShape::Cylinder, {0, 0, 0}, {0.55f, 0.08f, 0.55f},
              Rgb(150, 150, 160));
        Child(e, m, "Shine");
        engine::GameObject& holder = Child(e, m, "Mark");
        Shape(e, holder, "Check", engine::MeshShape::Cylinder, {0, 0.06f, 0}, {0.45f, 0.08f, 0.45f},
              Rgb(250, 200, 60))
            .SetActive(false);
        x += 0.7f;
    }
    Shape(e, board, "Post", engine::MeshShape::Cylinder, {0, 1.2f, 0}, {0.12f, 2.4f, 0.12f},
          Rgb(120, 90, 60));
    engine::GameObject& volume = Child(e, station, "TriggerNPC");
    volume.transform().localPosition = {0, 1, -3.2f};
    Volume(volume, {3.5f, 2.5f, 2.0f});
    auto& trigger = volume.AddComponent<TriggerNPC>();
    trigger.idNPC = idNPC;
    trigger.idBlock = static_cast<int>(data.Get("idBlock").AsInt());
    for (int t = 0; t < kTrainers; ++t) {
        engine::GameObject& slot = Child(e, station, "TrainerModel" + std::to_string(t));
        slot.transform().localPosition = {0, 0.3f, 0};
        slot.transform().SetLocalEulerAngles({0, 180, 0});
        if (t == idNPC) BuildTrainerFigure(e, slot, t);
        slot.SetActive(t == idNPC);
    }
}

}  // namespace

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
        spawns.SetActive(false);
        int g = 0;
        for (const engine::Json& group : area.Get("spawnGroups").AsArray()) {
            engine::GameObject& groupObject = Child(e, spawns, "Group" + std::to_string(g++));
            int p = 0;
            for (const engine::Json& point : group.Get("points").AsArray()) {
                engine::GameObject& pointObject = Child(e, groupObject, "Point" + std::to_string(p++));
                pointObject.transform().localPosition = OnGround(id, point.Get("position"));
                auto& spawn = pointObject.AddComponent<PointSpawnAnimal>();
                spawn.idArea = id;
                const engine::Json& slots = point.Get("slots");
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
                for (int k = 0; k < 4; ++k) {
                    Child(e, pointObject, "Post" + std::to_string(k + 1)).transform().localPosition =
                        posts[k];
                }
                engine::GameObject& catchVolume = Child(e, pointObject, "TriggerCatch");
                Volume(catchVolume, {5, 3, 5}, {0, 1.5f, 0});
                catchVolume.AddComponent<TriggerCatch>();
                catchVolume.SetActive(false);
            }
        }
        lists.spawnAreas.emplace_back(&spawns);

        // Children 0-3 trainer stations, 4 the boat, 5-8 the checkpoints.
        engine::GameObject& npc = Child(e, npcRoot, "NPCAndCheckpointArea" + suffix);
        npc.SetActive(false);
        int s = 0;
        for (const engine::Json& trainer : area.Get("trainers").AsArray())
            BuildTrainerStation(e, npc, trainer, 4 * id + s++);
        engine::GameObject& boat = Child(e, npc, "Boat");
        boat.transform().localPosition = OnGround(id, area.Get("boat").Get("position"));
        Shape(e, boat, "Pier", engine::MeshShape::Box, {0, 0.2f, -3}, {3, 0.4f, 6}, Rgb(160, 120, 80));
        Shape(e, boat, "Hull", engine::MeshShape::Box, {0, 0.3f, 3}, {3.2f, 1.2f, 6.5f}, Rgb(230, 100, 70));
        Shape(e, boat, "Deck", engine::MeshShape::Box, {0, 0.95f, 3}, {2.8f, 0.1f, 6.0f}, Rgb(236, 220, 190));
        Shape(e, boat, "Mast", engine::MeshShape::Cylinder, {0, 3.2f, 3.3f}, {0.2f, 4.5f, 0.2f},
              Rgb(140, 100, 70));
        Shape(e, boat, "Sail", engine::MeshShape::Box, {0, 3.6f, 3.1f}, {0.06f, 3.0f, 2.2f},
              Rgb(250, 250, 245));
        engine::GameObject& triggerBoat = Child(e, boat, "TriggerBoat");
        triggerBoat.transform().localPosition = {0, 1, -4};
        Volume(triggerBoat, {3, 2.5f, 2.5f});
        BuildMissionBoard(e, Child(e, triggerBoat, "Board"));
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
            marker.SetActive(false);
        }
        lists.npcAndCheckpointAreas.emplace_back(&npc);

        engine::GameObject& bridges = Child(e, bridgeRoot, "BridgeArea" + suffix);
        bridges.SetActive(false);
        int b = 0;
        for (const engine::Json& bridge : area.Get("bridges").AsArray()) {
            engine::GameObject& bridgeObject = Child(e, bridges, "Bridge" + std::to_string(b++));
            bridgeObject.transform().localPosition = OnGround(id, bridge.Get("position"));
            bridgeObject.transform().SetLocalEulerAngles(
                {0, static_cast<float>(bridge.Get("yaw").AsDouble()), 0});
            engine::GameObject& deck = Child(e, bridgeObject, "Deck");
            Shape(e, deck, "Planks", engine::MeshShape::Box, {0, 0.15f, 0}, {4, 0.3f, 12}, Rgb(170, 124, 82));
            Shape(e, deck, "RailL", engine::MeshShape::Box, {-2, 0.8f, 0}, {0.15f, 0.9f, 12},
                  Rgb(140, 100, 66));
            Shape(e, deck, "RailR", engine::MeshShape::Box, {2, 0.8f, 0}, {0.15f, 0.9f, 12},
                  Rgb(140, 100, 66));
            engine::GameObject& block = Shape(e, bridgeObject, "Block", engine::MeshShape::Box, {0, 1.0f, 0},
                                              {4, 2, 1}, Rgb(200, 80, 60));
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
            volumeObject.transform().localPosition = Vec3(volume.Get("position"));
            Volume(volumeObject, Vec3(volume.Get("size")));
            auto& trigger = volumeObject.AddComponent<TriggerBlock>();
            for (const engine::Json& i : volume.Get("listIDBlockOpen").AsArray()) {
                trigger.listIDBlockOpen.push_back(static_cast<int>(i.AsInt()));
            }
        }
        lists.triggerBlockAreas.emplace_back(&blocks);
    }
    return lists;
}

void BuildAreaScene(engine::Engine& e, int idArea, const engine::Json& areas) {
    engine::GameObject& root = e.CreateObject("Area" + std::to_string(idArea + 1));
    for (const engine::Json& area : areas.Get("areas").AsArray()) {
        if (area.Get("id").AsInt() == idArea) BuildIsland(e, root, idArea, area);
    }
}

}  // namespace game
