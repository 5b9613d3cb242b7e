/*
 * Registers the five battle behaviours as component types, then has the game controller bind its
 * team and evolution operations by name to the given operations table.
 */
#include "battle/battle_registrar.h"

#include "battle/animal.h"
#include "battle/effect.h"
#include "battle/point_spawn_animal.h"
#include "battle/skill.h"
#include "battle/timed_removal.h"
#include "platform/component_types.h"
#include "world/game_manager.h"

namespace game {

void RegisterBattle(engine::ComponentTypes& types, engine::Operations& ops) {
    types.Register<PointSpawnAnimal>();
    types.Register<Animal>();
    types.Register<Skill>();
    types.Register<Effect>();
    types.Register<TimedRemoval>();

    GameManager::BindBattleOperations(ops);
}

}  // namespace game
