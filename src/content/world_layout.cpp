#include "content/world_layout.h"

#include <string>

#include "battle/point_spawn_animal.h"
#include "platform/engine.h"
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

engine::GameObject& Child(engine::Engine& e, engine::GameObject& parent, const std::string& name) {
    return e.CreateObject(name, &parent);
}

// A board of two mission rows, as the boat and the HUD show them: in each row child 1 is the label
// and child 2's child 0 the completion mark.
void BuildMissionBoard(engine::Engine& e, engine::GameObject& board) {
    for (const char* rowName : {"CatchRow", "MedalRow"}) {
        engine::GameObject& row = Child(e, board, rowName);
        Child(e, row, "Icon");
        Child(e, row, "Label").AddComponent<engine::Text>();
        engine::GameObject& holder = Child(e, row, "Mark");
        Child(e, holder, "Check").SetActive(false);
    }
}

void BuildTrainerStation(engine::Engine& e, engine::GameObject& entry, const engine::Json& data, int idNPC) {
    engine::GameObject& station = Child(e, entry, "Trainer" + std::to_string(idNPC % 4));
    station.transform().localPosition = Vec3(data.Get("position"));
    Child(e, station, "Stand");
    // The medal board: two marks, at child 0's child 2's child 0 and child 1's child 2's child 0.
    engine::GameObject& board = Child(e, station, "MedalBoard");
    for (const char* medal : {"Medal1", "Medal2"}) {
        engine::GameObject& m = Child(e, board, medal);
        Child(e, m, "Frame");
        Child(e, m, "Shine");
        engine::GameObject& holder = Child(e, m, "Mark");
        Child(e, holder, "Check").SetActive(false);
    }
    auto& trigger = Child(e, station, "TriggerNPC").AddComponent<TriggerNPC>();
    trigger.idNPC = idNPC;
    trigger.idBlock = static_cast<int>(data.Get("idBlock").AsInt());
    for (int t = 0; t < kTrainers; ++t) Child(e, station, "TrainerModel" + std::to_string(t)).SetActive(t == idNPC);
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
                pointObject.transform().localPosition = Vec3(point.Get("position"));
                auto& spawn = pointObject.AddComponent<PointSpawnAnimal>();
                spawn.idArea = id;
                const engine::Json& slots = point.Get("slots");
                spawn.idAnimalInArea1 = static_cast<int>(slots[0].AsInt(-1));
                spawn.idAnimalInArea2 = static_cast<int>(slots[1].AsInt(-1));
                spawn.idAnimalInArea3 = static_cast<int>(slots[2].AsInt(-1));
                spawn.idAnimalInArea4 = static_cast<int>(slots[3].AsInt(-1));
                // Posts of the four slots, around the point.
                const glm::vec3 posts[] = {{-2, 0, 2}, {2, 0, 2}, {-2, 0, -2}, {2, 0, -2}};
                for (int k = 0; k < 4; ++k) {
                    Child(e, pointObject, "Post" + std::to_string(k + 1)).transform().localPosition = posts[k];
                }
                Child(e, pointObject, "TriggerCatch").SetActive(false);
            }
        }
        lists.spawnAreas.emplace_back(&spawns);

        // Children 0-3 trainer stations, 4 the boat, 5-8 the checkpoints.
        engine::GameObject& npc = Child(e, npcRoot, "NPCAndCheckpointArea" + suffix);
        npc.SetActive(false);
        int s = 0;
        for (const engine::Json& trainer : area.Get("trainers").AsArray()) BuildTrainerStation(e, npc, trainer, 4 * id + s++);
        engine::GameObject& boat = Child(e, npc, "Boat");
        boat.transform().localPosition = Vec3(area.Get("boat").Get("position"));
        engine::GameObject& triggerBoat = Child(e, boat, "TriggerBoat");
        BuildMissionBoard(e, Child(e, triggerBoat, "Board"));
        int c = 0;
        for (const engine::Json& checkpoint : area.Get("checkpoints").AsArray()) {
            engine::GameObject& cp = Child(e, npc, "Checkpoint" + std::to_string(c++));
            cp.transform().localPosition = Vec3(checkpoint);
            cp.AddComponent<Checkpoint>();
            Child(e, cp, "Base");
            Child(e, cp, "Marker").SetActive(false);
        }
        lists.npcAndCheckpointAreas.emplace_back(&npc);

        engine::GameObject& bridges = Child(e, bridgeRoot, "BridgeArea" + suffix);
        bridges.SetActive(false);
        int b = 0;
        for (const engine::Json& bridge : area.Get("bridges").AsArray()) {
            engine::GameObject& bridgeObject = Child(e, bridges, "Bridge" + std::to_string(b++));
            bridgeObject.transform().localPosition = Vec3(bridge.Get("position"));
            bridgeObject.transform().SetLocalEulerAngles({0, static_cast<float>(bridge.Get("yaw").AsDouble()), 0});
            Child(e, bridgeObject, "Deck");
            Child(e, bridgeObject, "Block");
            Child(e, bridgeObject, "TriggerBridge1").AddComponent<TriggerBrigde>();
            Child(e, bridgeObject, "TriggerBridge2").AddComponent<TriggerBrigde>();
        }
        lists.bridgeAreas.emplace_back(&bridges);

        engine::GameObject& blocks = Child(e, blockRoot, "TriggerBlockArea" + suffix);
        blocks.SetActive(false);
        int v = 0;
        for (const engine::Json& volume : area.Get("triggerBlocks").AsArray()) {
            engine::GameObject& volumeObject = Child(e, blocks, "TriggerBlock" + std::to_string(v++));
            volumeObject.transform().localPosition = Vec3(volume.Get("position"));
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
        if (area.Get("id").AsInt() != idArea) continue;
        for (const engine::Json& block : area.Get("blocks").AsArray()) Child(e, root, block.Get("name").AsString());
    }
}

}  // namespace game
