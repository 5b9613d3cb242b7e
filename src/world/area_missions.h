// The two missions of an area that open its boat: the four trainers' medals and the ten wild kinds
// caught. The boat and every mission read-out count them the same way.
#pragma once

namespace game {

class Database;

struct AreaMissions {
    int medals = 0;  // 0 to 4
    int caught = 0;  // 0 to 10

    bool complete() const { return medals == 4 && caught == 10; }
};

// Medals of the trainers 4a..4a+3 won, and kinds at positions 10a..10a+9 of the kind list caught.
AreaMissions CountAreaMissions(const Database& db, int idArea);

}  // namespace game
