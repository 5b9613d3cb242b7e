// What the game addresses in the area data (assets/world/areas.json), checked before anything is
// built from it: six areas in id order, four trainer stations and four checkpoints each, a boat,
// bridges, spawn points with four slots, block volumes. A damaged file is refused with every
// problem named by its path in the file, instead of crashing on a missing entry later.
#pragma once

#include <string>
#include <vector>

#include "platform/json.h"

namespace game {

// One line per problem, each beginning with `file` and the path in the file
// ("world/areas.json: areas[2].checkpoints: 3 entries, the game needs 4"); empty when sound.
std::vector<std::string> CheckAreaData(const engine::Json& areas, const std::string& file);

}  // namespace game
