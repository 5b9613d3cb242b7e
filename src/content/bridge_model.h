// The look of a bridge: its plank deck on two beams, posts and rails rising to a low arch in the
// middle, and the gate that closes it while it is locked. The volumes at its two ends are the
// world's, built beside it.
#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

// Builds the child "Deck" of `bridge`: a crossing 12 units long along the bridge's z, 4 wide, its
// floor 0.3 above the bridge's origin; the rails keep to the sides, at x = -2 and 2.
void BuildBridgeDeck(engine::Engine& engine, engine::GameObject& bridge);

// Builds the child "Block" of `bridge` at its middle: a barrier of two posts and striped bars across
// the deck, 4 wide and 2 high around its origin (1 above the deck's). The caller gives it its
// collider.
engine::GameObject& BuildBridgeGate(engine::Engine& engine, engine::GameObject& bridge);

}  // namespace game
