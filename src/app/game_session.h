// One run of the game: the engine with the player's profile opened, the game's content registered
// and the logo scene requested, as the windowed game and the headless runner both start it.
#pragma once

#include <memory>

#include "app/options.h"
#include "platform/engine.h"

namespace engine {
class ManualClock;
}

namespace app {

struct GameSession {
    std::unique_ptr<engine::Engine> engine;
    engine::ManualClock* clock = nullptr;  // the settable clock of a headless run
};

// Throws std::runtime_error when the data directory cannot be used or the game data is damaged.
GameSession StartGameSession(const Options& options);

}  // namespace app
