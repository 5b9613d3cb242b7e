// Everything the game puts into the engine before the first frame: its scenes, templates, behaviour
// types and bound operations.
#pragma once

namespace engine {
class Engine;
}

namespace game {

void RegisterGameContent(engine::Engine& engine);

// Points the battle's hooks at the controller of the scene loaded at the time (RegisterGameContent
// does it; a test that runs real fights without the scenes does it itself).
void ConnectBattleHooks(engine::Engine& e);

}  // namespace game
