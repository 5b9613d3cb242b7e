// Finding and reading the game's data files under assets/.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/json.h"

namespace game {

// The assets folder: $MONSTER_ISLES_ASSETS when set, else the one the game was built with.
std::filesystem::path AssetDirectory();

// Reads and parses a JSON file below the assets folder; on failure says why in *error.
std::optional<engine::Json> ReadJsonAsset(const std::string& relativePath, std::string* error);

}  // namespace game
