// The game's logo, painted by the game itself: a round emblem with the sea, an island, a monster
// peeking over it and the title on a banner.
#pragma once

namespace engine {
class Engine;
}

namespace game {

// Registers the picture "logo" with the engine's sprites.
void RegisterLogoPicture(engine::Engine& engine);

}  // namespace game
