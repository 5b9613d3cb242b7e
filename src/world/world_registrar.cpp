/*
 * Makes the world's behaviours and their operations known to the engine. RegisterWorld hands each
 * component type to the type table, then lets GameManager, PopupArea and SoundManager bind their
 * own operations. Nothing is kept here: both registries belong to the caller and are filled
 * through references.
 */
#include "world/world_registrar.h"

#include "platform/component_types.h"
#include "world/background_logo.h"
#include "world/background_music.h"
#include "world/checkpoint.h"
#include "world/fade_near_camera.h"
#include "world/footstep_loop.h"
#include "world/game_manager.h"
#include "world/manager_trigger.h"
#include "world/model_motion.h"
#include "world/player.h"
#include "world/popup_area.h"
#include "world/popup_unlock_bridge.h"
#include "world/sound_manager.h"
#include "world/trigger_block.h"
#include "world/trigger_boat.h"
#include "world/trigger_brigde.h"
#include "world/trigger_npc.h"
#include "world/trigger_optimze.h"
// The desktop's gamepad.
#include "world/gamepad_joystick.h"

namespace game {

void RegisterWorld(engine::ComponentTypes& types, engine::Operations& ops) {
    types.Register<GameManager>();
    types.Register<Player>();
    types.Register<SoundManager>();
    types.Register<BackgroundMusic>();
    types.Register<FootstepLoop>();
    types.Register<BackgroundLogo>();
    types.Register<Checkpoint>();
    types.Register<TriggerNPC>();
    types.Register<TriggerBrigde>();
    types.Register<TriggerBlock>();
    types.Register<ModelMotion>();
    types.Register<PopupArea>();
    // world triggers
    types.Register<TriggerBoat>();
    types.Register<TriggerOptimze>();
    types.Register<ManagerTrigger>();
    types.Register<PopupUnlockBridge>();
    // scenery
    types.Register<FadeNearCamera>();
    // The desktop's gamepad.
    types.Register<GamepadJoystick>();

    // Operations are reached by names such as "GameManager.FullHP", so callers like the ad rewards
    // need no link to the class. GameManager binds its own in three groups, and an operation left
    // out of its group cannot be found by name.
    GameManager::BindWorldOperations(ops);
    GameManager::BindTriggerOperations(ops);
    GameManager::BindGoldPackOperations(ops);
    PopupArea::BindOperations(ops);
    SoundManager::BindOperations(ops);
}

}  // namespace game
