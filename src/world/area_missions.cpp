// Counting an area's missions from the profile.
#include "world/area_missions.h"

#include "profile/database.h"
#include "profile/profile_keys.h"

namespace game {

// For area 2 this reads medals 8 to 11 and list positions 20 to 29. A position is first turned
// into its kind, so a kind listed twice counts twice.
AreaMissions CountAreaMissions(const Database& db, int idArea) {
    AreaMissions missions;
    for (int i = 0; i < 4; ++i)
        missions.medals += db.ReturnIsClaimMedal(4 * idArea + i) == keys::kFlagOn ? 1 : 0;
    for (int i = 0; i < 10; ++i) {
        const int kind = db.ReturnIDAnimalEnemyInArea(10 * idArea + i);
        missions.caught += db.ReturnIsCatchedAnimal(kind) == keys::kFlagOn ? 1 : 0;
    }
    return missions;
}

}  // namespace game
