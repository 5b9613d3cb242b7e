// Everything the game puts into the engine before the first frame: its scenes, templates, behaviour
// types and bound operations.
#pragma once

namespace engine {
class Engine;
}

namespace game {

void RegisterGameContent(engine::Engine& engine);

}  // namespace game
