// The 60 monster kinds as game data: a name, an element and four star ratings per kind, read from
// assets/monster_kinds.json and handed to the Database of a scene as its kind tables.
//
// The file:
//   {"kinds": [{"id": 0, "name": "Emberpup", "element": 0, "hpStar": 2, "atkStar": 3,
//               "ctrStar": 4, "spdStar": 1}, ...]}
// Kinds are listed in id order from 0 without gaps; there are at least 60 of them, elements are
// Animal.TypeElement values 0..4 and star ratings 1..5.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

class Database;

struct MonsterKinds {
    std::vector<std::string> names;
    std::vector<int> element, hpStar, atkStar, ctrStar, spdStar;
};

// Reads and checks the kind file. On failure returns nothing and says what is wrong in *error
// (which kind and which member), so that a broken data file is easy to mend.
std::optional<MonsterKinds> LoadMonsterKinds(const std::filesystem::path& path, std::string* error);

// The kind file the game ships, in the asset directory it was built with.
std::filesystem::path MonsterKindsAssetPath();

// Gives a Database the element and star tables of the kinds; its roll constants stay as they are.
void ApplyMonsterKinds(const MonsterKinds& kinds, Database& database);

}  // namespace game
