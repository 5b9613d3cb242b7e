/*
 * Shares one list per engine by registering it as a service on first request.
 */
#include "platform/render/look_preparation.h"

#include <memory>

#include "platform/engine.h"

namespace engine {

LookPreparation& LookPreparation::Of(Engine& engine) {
    if (LookPreparation* p = engine.GetService<LookPreparation>()) return *p;
    return engine.SetService(std::make_shared<LookPreparation>());
}

bool LookPreparation::TakeNext(RenderSettings& look) {
    // `look` stays unchanged when nothing is queued.
    if (queued_.empty()) return false;
    look = queued_.front();
    queued_.pop_front();
    return true;
}

}  // namespace engine
