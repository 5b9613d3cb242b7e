// The trainers' portraits on the trainer panel, painted by the game itself: "trainer0".."trainer23",
// each the head and shoulders of the trainer of that number in the colours and hat of its figure on
// the trainer station, so that the panel shows the person the player just walked up to.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace game {

inline constexpr int kTrainerCount = 24;

// The picture name of trainer idNPC's portrait.
std::string TrainerPortraitName(int idNPC);

// Registers the 24 portraits with the engine's sprites.
void RegisterTrainerPortraits(engine::Engine& engine);

}  // namespace game
