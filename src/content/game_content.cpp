#include "content/game_content.h"

#include "platform/engine.h"

namespace game {

void RegisterGameContent(engine::Engine& /*engine*/) {}

}  // namespace game
