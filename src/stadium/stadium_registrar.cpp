#include "stadium/stadium_registrar.h"

#include "platform/component_types.h"
#include "world/game_manager.h"

namespace game {

void RegisterStadium(engine::ComponentTypes& /*types*/, engine::Operations& ops) {
    GameManager::BindStadiumOperations(ops);
}

}  // namespace game
