/*
 * Passes the lifetime to a delayed destroy in Start, needing no Update.
 */
#include "battle/timed_removal.h"

#include "platform/engine.h"

namespace game {

void TimedRemoval::Start() {
    engine().Destroy(gameObject(), lifetime);
}

void TimedRemoval::Reflect(engine::Reflector& r) {
    r.Field("lifetime", lifetime);
}

}  // namespace game
