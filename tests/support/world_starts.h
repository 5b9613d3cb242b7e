// Ways into the open world for the game tests: past the logo and the world's fade-in (a fade to
// black started while the fade-in still runs fights it frame by frame and never finishes), with a
// team of the test's choosing, and on to another area.
#pragma once

#include <string>

#include "support/headless_game.h"
#include "world/game_manager.h"

namespace testing_support {

// Into the world with two monsters in the team, kinds 3 and 8.
inline void StartWithATeam(HeadlessGame& game) {
    game.RunToWorld();
    game.Run("seconds 1.6");
    game.Run("pref set int Team0 3");
    game.Run("pref set int Team1 8");
    game.Run("call GameManager.UpdateAnimalInTeam");
    game.Run("frames 2");
}

// Into the world with a team of one monster (kind 3) on its last hit point: any wild group is too
// hard for it.
inline void StartWithALoneMemberOnItsLastHitPoint(HeadlessGame& game) {
    game.RunToWorld();
    game.Run("seconds 1.6");
    game.Run("pref set int Team0 3");
    game.Run("pref set int Animal3CurrentHP 1");
    game.Run("call GameManager.UpdateAnimalInTeam");
    game.Run("seconds 1");
}

// Runs frame by frame until the world of area `idArea` is loaded and its controller has seen it;
// false when ten seconds pass first. The controller that started the change keeps isChangingArea
// until the reload replaces it.
inline bool RunUntilAreaLoaded(HeadlessGame& game, int idArea) {
    const std::string scene = "Area" + std::to_string(idArea + 1);
    for (int i = 0; i < 60 * 10; ++i) {
        game.engine().Frame(1.0 / 60);
        const game::GameManager* gm = game::GameManager::Instance;
        if (gm != nullptr && !gm->isChangingArea && !gm->onceTimeMap &&
            game.engine().FindObjectByName(scene) != nullptr)
            return true;
    }
    return false;
}

}  // namespace testing_support
