// The world's layout, built from assets/world/areas.json: for each of the six areas, its spawn
// groups and points, its four trainer stations, its boat, its four checkpoints, its bridges, its
// block volumes (all in the "Gameplay" scene), and the area scene itself with its scenery blocks.
//
// What the file says about the world triggers, per area:
//   "blocks":        the area scene's scenery blocks, in child order (block 0 the ground itself).
//   "trainers":      four stations; "idBlock" names the block the station stands on (it shows while
//                    that block shows).
//   "triggerBlocks": volumes ("position", "size"); "listIDBlockOpen" lists the blocks shown while
//                    the player is in the volume.
//   "gates":         optional gate pairs around a passage: {"a": [x, y, z], "b": [x, y, z],
//                    "size": [width, height, depth], "yaw": degrees, "points": [spawn points, as in a
//                    spawn group], "levels": [lowest, highest]}. The passage's points start hidden and
//                    show while the player is between the two gates.
//   "boat":          {"position": [x, y, z], "yaw": degrees}: at a harbour on the shore, its +z out to sea.
//   "bridges":       {"position": [x, y, z], "yaw": degrees}: each over a water of the terrain, its deck
//                    (12 long, along the yaw) across the stream; it stands level with its banks.
//
// What the file says about the island's ground, per area ("terrain", see island_terrain.h):
//   "radius":        the coast's mean distance from the middle.
//   "coast":         waves on the coast, [waves, amplitude, phase]: the coast in direction a (from +x
//                    toward +z) lies at radius x (1 + sum of amplitude x sin(waves x a + phase degrees)).
//   "hills":         {"at": [x, z], "radius": r, "height": h}: a rounded hill (a hollow when h < 0),
//                    eased off toward the beach.
//   "waters":        {"kind": "river" or "lava", "width": bank to bank, "points": [[x, z], ...]}: a
//                    river, channel or lava stream along a line, with walls along both banks that only
//                    the bridges cross; it must run out past the coast or into another water so that it
//                    really closes off the land behind it. At most 9 wide, so that a deck spans it.
//   "paths":         lines of [x, z] drawn as light paths on the ground.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/json.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

struct WorldLists {
    std::vector<engine::ObjectRef> spawnAreas;
    std::vector<engine::ObjectRef> npcAndCheckpointAreas;
    std::vector<engine::ObjectRef> bridgeAreas;
    std::vector<engine::ObjectRef> triggerBlockAreas;
};

// What is wrong with the trigger data above, naming the area and the entry, or nothing.
std::optional<std::string> CheckTriggerData(const engine::Json& areas);

// Builds the per-area objects of the open world under `parent`; every entry starts hidden.
WorldLists BuildWorldLists(engine::Engine& engine, engine::GameObject& parent, const engine::Json& areas);

// Builds the scene "Area{id + 1}": one root of that name whose children are the scenery blocks.
void BuildAreaScene(engine::Engine& engine, int idArea, const engine::Json& areas);

}  // namespace game
