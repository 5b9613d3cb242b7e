// The look of a bridge: its deck and rails. The block that closes a locked bridge and the volumes at
// its two ends are the world's, built beside it.
#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

// Builds the child "Deck" of `bridge`: a crossing 12 units long along the bridge's z, 4 wide.
void BuildBridgeDeck(engine::Engine& engine, engine::GameObject& bridge);

}  // namespace game
