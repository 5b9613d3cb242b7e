// What a playing scene ("Gameplay", "StadiumOffline") must hold once built from its file: the game
// controller at "<scene>/GameManager", the profile facade at "<scene>/Database", the player at
// "<scene>/Player", and the camera, labels and buttons the controller's start-up reaches. Checked before the
// scene's first frame, so a damaged file stops the game with what is missing instead of crashing inside a
// frame.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

// One line per problem, each naming the file and the object path; empty when the scene is whole.
std::vector<std::string> CheckPlayingScene(engine::Engine& e, const std::string& scene,
                                           const std::string& file);

}  // namespace game
