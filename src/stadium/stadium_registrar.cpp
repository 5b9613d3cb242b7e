/*
 * Registers the team selection panel as a component type and binds its operations together with
 * GameManager's two sets for the stadium.
 */
#include "stadium/stadium_registrar.h"

#include "platform/component_types.h"
#include "stadium/popup_online.h"
#include "world/game_manager.h"

namespace game {

void RegisterStadium(engine::ComponentTypes& types, engine::Operations& ops) {
    types.Register<PopupOnline>();

    GameManager::BindMoveToStadiumOperations(ops);
    GameManager::BindStadiumOperations(ops);
    PopupOnline::BindOperations(ops);
}

}  // namespace game
