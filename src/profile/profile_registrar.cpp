/*
 * Makes Database known to the engine's component types through one registration call.
 */
#include "profile/profile_registrar.h"

#include "platform/component_types.h"
#include "profile/database.h"

namespace game {

void RegisterProfile(engine::ComponentTypes& types) {
    types.Register<Database>();
}

}  // namespace game
