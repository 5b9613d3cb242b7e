/*
 * Registers five camera and catching behaviour types, then binds the operations that are reached
 * by name. The catch operations belong to GameManager, which is bound here although its type is
 * not registered here.
 */
#include "camera/camera_registrar.h"

#include "camera/camera_follow.h"
#include "camera/catch_flash.h"
#include "camera/catch_object.h"
#include "camera/catch_object_motion.h"
#include "camera/trigger_catch.h"
#include "platform/component_types.h"
#include "world/game_manager.h"

namespace game {

void RegisterCamera(engine::ComponentTypes& types, engine::Operations& ops) {
    types.Register<CameraFollow>();
    types.Register<TriggerCatch>();
    types.Register<CatchObject>();
    types.Register<CatchObjectMotion>();
    types.Register<CatchFlash>();

    CameraFollow::BindOperations(ops);
    GameManager::BindCatchOperations(ops);
}

}  // namespace game
