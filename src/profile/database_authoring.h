// The operations of Database that play never runs: the authoring of the kind tables (the tool under
// scripts/ that writes assets/monster_kinds.json) and the shuffle of the wild kind list on its own.
// Tools and tests use them; game code does not.
#pragma once

#include "profile/database.h"

namespace game {

struct DatabaseAuthoring {
    static void CreateDatabase(Database& database) { database.CreateDatabase(); }
    static void CreateListIDAnimalEnemyInArea(Database& database, int maxValue) {
        database.CreateListIDAnimalEnemyInArea(maxValue);
    }
};

}  // namespace game
