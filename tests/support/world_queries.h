// What the runner shows of the monsters in the world, as the game tests ask for it.
#pragma once

#include <cmath>
#include <string>

#include "platform/json.h"
#include "support/headless_game.h"

namespace testing_support {

// The first member of the player's side as the runner shows its fields; found through the
// controller's team list, since a fallen member is hidden and `animals` lists only the shown ones.
inline engine::Json TeamMember(HeadlessGame& game) {
    const engine::Json manager =
        game.Run("inspect Gameplay/GameManager").Get("components").Get("GameManager");
    const engine::Json& team = manager.Get("myAnimals");
    if (!team.IsArray() || team.Size() == 0 || !team[0].IsString()) return engine::Json();
    return game.Run("inspect " + team[0].AsString()).Get("components").Get("Animal");
}

// Runs the runner command `step` until the team's first member has fallen, `most` times at the most;
// false when it never fell.
inline bool RunUntilTheTeamFalls(HeadlessGame& game, const std::string& step, int most) {
    for (int i = 0; i < most; ++i) {
        game.Run(step);
        if (TeamMember(game).Get("isDeath").AsBool()) return true;
    }
    return false;
}

// The wild monster nearest to (x, z), as `animals` lists it; null when there is none.
inline engine::Json NearestWild(HeadlessGame& game, double x, double z) {
    engine::Json best;
    double bestDistance = 1e9;
    const engine::Json answer = game.Run("animals");
    for (const engine::Json& a : answer.Get("animals").AsArray()) {
        if (a.Get("team").AsInt() == 0) continue;
        const auto& p = a.Get("position");
        const double d = std::hypot(p[0].AsDouble() - x, p[2].AsDouble() - z);
        if (d < bestDistance) {
            bestDistance = d;
            best = a;
        }
    }
    return best;
}

// Puts the player a few steps short of the wild monster nearest to (x, z), close enough for the
// team to start a fight with its group; false when there is no wild monster.
inline bool StandBesideTheNearestWild(HeadlessGame& game, double x, double z) {
    const engine::Json wild = NearestWild(game, x, z);
    if (!wild.IsObject()) return false;
    const auto& to = wild.Get("position");
    game.Run("teleport " + std::to_string(to[0].AsDouble() - 4) + " 0.5 " +
             std::to_string(to[2].AsDouble() - 6));
    return true;
}

// The path of area `area`'s checkpoints and trainers, from the controller's list.
inline std::string CheckpointAreaPath(HeadlessGame& game, int area) {
    const engine::Json manager =
        game.Run("inspect Gameplay/GameManager").Get("components").Get("GameManager");
    return manager.Get("listNPCAndCheckpointArea")[static_cast<std::size_t>(area)].AsString();
}

}  // namespace testing_support
