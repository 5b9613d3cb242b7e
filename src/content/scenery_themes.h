// What grows and stands on each island: the props its land is scattered with, how often each comes,
// the landmarks that give the island its face, and the colours they are dressed in.
//
//   area 0 meadow, 1 autumn forest, 2 desert, 3 snow, 4 volcanic, 5 twilight
#pragma once

#include <vector>

#include "content/prop_models.h"

namespace game {

struct PropChance {
    PropKind kind;
    float weight;  // relative to the other entries of its list
};

struct SceneryTheme {
    PropColours colours;
    std::vector<PropChance> large;  // trees, rocks, huts: what the island's slopes are covered with
    int largeTries = 0;             // places tried for them; those near paths or water are skipped
    std::vector<PropChance> cover;  // grass, flowers, small things the player walks through
    int coverTries = 0;
    // The island's own big things, set in open land halfway out on the side away from the harbour;
    // the lighthouse stands by the harbour instead.
    std::vector<PropKind> landmarks;
    // What greets the player at the island's first checkpoint: a pair of lanterns, then two things
    // of the theme beside them.
    std::vector<PropKind> welcome;
};

const SceneryTheme& SceneryThemeOf(int idArea);

}  // namespace game
