// The world's behaviour types and bound operations: the controller, the player, the logo, the
// checkpoints, bridges and blocks, the sounds.
#pragma once

namespace engine {
class ComponentTypes;
class Operations;
}  // namespace engine

namespace game {

void RegisterWorld(engine::ComponentTypes& types, engine::Operations& ops);

}  // namespace game
