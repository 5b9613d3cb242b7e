/*
 * Finds the assets folder and turns a JSON file below it into a parsed value, or into nullopt with
 * the path and reason in *error.
 */
#include "content/asset_files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace game {

std::filesystem::path AssetDirectory() {
    // A variable set to an empty text counts as unset, so the built-in folder is used.
    if (const char* dir = std::getenv("MONSTER_ISLES_ASSETS"); dir != nullptr && *dir != 0) return dir;
    return MONSTER_ISLES_ASSET_DIR;
}

std::optional<engine::Json> ReadJsonAsset(const std::string& relativePath, std::string* error) {
    const std::filesystem::path path = AssetDirectory() / relativePath;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error != nullptr) *error = "cannot open " + path.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    auto json = engine::Json::Parse(text.str(), &why);
    if (!json && error != nullptr) *error = path.string() + ": " + why;
    return json;
}

}  // namespace game
