/*
 * Wires the game into the engine at start-up: component types, named operations, battle hooks,
 * sounds, templates and the scene builders. RegisterGameContent runs it all in order. It reads the
 * data files and builds the templates once, then registers scenes whose builders hold shared
 * pointers to that data. When a playing scene is loaded, its builder creates the objects from the
 * file, resolves their references, and then finds the profile, player and controller by path to
 * hand them the shared tables and templates.
 */
#include "content/game_content.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "battle/animal.h"
#include "battle/battle_hooks.h"
#include "battle/effect.h"
#include "battle/point_spawn_animal.h"
#include "battle/skill.h"
#include "battle/timed_removal.h"
#include "camera/camera_follow.h"
#include "camera/catch_flash.h"
#include "camera/catch_object.h"
#include "camera/catch_object_motion.h"
#include "camera/trigger_catch.h"
#include "content/animator_controllers.h"
#include "content/asset_files.h"
#include "content/catch_templates.h"
#include "content/effect_templates.h"
#include "content/figures.h"
#include "content/logo_picture.h"
#include "content/monster_kinds.h"
#include "content/monster_templates.h"
#include "content/sound_clips.h"
#include "content/world_layout.h"
#include "platform/animation/animator.h"
#include "platform/audio.h"
#include "platform/component_types.h"
#include "platform/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_walkable.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/heightfield_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene_file.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/dynamic_joystick.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "profile/database.h"
#include "ui/face_camera.h"
#include "ui/frame_animal.h"
#include "ui/id_animal_ui.h"
#include "ui/notification_text.h"
#include "ui/popup_catch_animal.h"
#include "ui/popup_ui.h"
#include "ui/rotate_ui.h"
#include "ui/setting.h"
#include "ui/show_fps.h"
#include "world/background_logo.h"
#include "world/checkpoint.h"
#include "world/game_manager.h"
#include "world/model_motion.h"
#include "world/player.h"
#include "world/sound_manager.h"
#include "world/trigger_block.h"
#include "world/trigger_brigde.h"
#include "world/trigger_npc.h"

namespace game {

namespace {

// This is the registry handed to the scene loaders further down, so a component type used in a
// scene file has to be listed here. The list covers the platform's own components as well as the
// game's.
void RegisterComponentTypes(engine::ComponentTypes& types) {
    types.Register<engine::RectTransform>();
    types.Register<engine::Canvas>();
    types.Register<engine::Image>();
    types.Register<engine::Text>();
    types.Register<engine::Button>();
    types.Register<engine::AudioSource>();
    types.Register<engine::Slider>();
    types.Register<engine::Dropdown>();
    types.Register<engine::ScrollRect>();
    types.Register<engine::DynamicJoystick>();
    types.Register<engine::MeshRenderer>();
    types.Register<engine::Camera>();
    types.Register<engine::Light>();
    types.Register<engine::Rigidbody>();
    types.Register<engine::BoxCollider>();
    types.Register<engine::SphereCollider>();
    types.Register<engine::CapsuleCollider>();
    types.Register<engine::HeightfieldCollider>();
    types.Register<engine::MeshCollider>();
    types.Register<engine::NavMeshAgent>();
    types.Register<engine::NavMeshWalkable>();
    types.Register<engine::Animator>();
    types.Register<engine::ParticleSystem>();

    types.Register<Database>();
    types.Register<GameManager>();
    types.Register<Player>();
    types.Register<SoundManager>();
    types.Register<BackgroundLogo>();
    types.Register<Checkpoint>();
    types.Register<TriggerNPC>();
    types.Register<TriggerBrigde>();
    types.Register<TriggerBlock>();
    types.Register<PointSpawnAnimal>();
    types.Register<PopupUI>();
    types.Register<NotificationText>();
    types.Register<Setting>();
    types.Register<ShowFPS>();
    types.Register<RotateUI>();
    types.Register<FaceCamera>();
    types.Register<IDAnimalUI>();
    types.Register<FrameAnimal>();
    types.Register<Animal>();
    types.Register<Skill>();
    types.Register<Effect>();
    types.Register<TimedRemoval>();
    types.Register<CameraFollow>();
    types.Register<ModelMotion>();

    // catching
    types.Register<TriggerCatch>();
    types.Register<CatchObject>();
    types.Register<CatchObjectMotion>();
    types.Register<CatchFlash>();
    types.Register<PopupCatchAnimal>();
}

// The text is the key an operation is bound under, and it is separate from the C++ name. Renaming
// a method is harmless to whoever uses the key as long as the text stays as it is.
void RegisterOperations(engine::Operations& ops) {
    ops.Bind("GameManager.ButtonReturnHome", &GameManager::ButtonReturnHome);
    ops.Bind("GameManager.TranstationEndScene", &GameManager::TranstationEndScene);
    ops.Bind("GameManager.UpdateCheckpointInMap", &GameManager::UpdateCheckpointInMap);
    ops.Bind("GameManager.TeleportToCheckpointOrNPC", &GameManager::TeleportToCheckpointOrNPC);
    ops.Bind("GameManager.UpdateGoldGemMissionUI", &GameManager::UpdateGoldGemMissionUI);
    ops.Bind("GameManager.ShowSettingPopup", &GameManager::ShowSettingPopup);
    ops.Bind("GameManager.ShowShopPopup", &GameManager::ShowShopPopup);
    ops.Bind("GameManager.ShowMoreGamePopup", &GameManager::ShowMoreGamePopup);
    ops.Bind("GameManager.ShowCharacterPopup", &GameManager::ShowCharacterPopup);
    ops.Bind("GameManager.ShowPetPopup", &GameManager::ShowPetPopup);
    ops.Bind("GameManager.ShowOnlinePopup", &GameManager::ShowOnlinePopup);
    ops.Bind("GameManager.ShowCatchAnimalPopup", &GameManager::ShowCatchAnimalPopup);
    ops.Bind("GameManager.ShowAreaPopup", &GameManager::ShowAreaPopup);
    ops.Bind("GameManager.ShowAreaPopupInCanvasMap", &GameManager::ShowAreaPopupInCanvasMap);
    ops.Bind("GameManager.ShowNPCPopup", &GameManager::ShowNPCPopup);
    ops.Bind("GameManager.CreateGoldReceiveElement", &GameManager::CreateGoldReceiveElement);
    ops.Bind("GameManager.CreateGemReceiveElement", &GameManager::CreateGemReceiveElement);
    ops.Bind("GameManager.RateGame", &GameManager::RateGame);
    ops.Bind("GameManager.NeverRateGame", &GameManager::NeverRateGame);
    ops.Bind("GameManager.LaterRateGame", &GameManager::LaterRateGame);
    ops.Bind("GameManager.LinkToGooglePlay", &GameManager::LinkToGooglePlay);
    ops.Bind("GameManager.UpdateAnimalInTeam", &GameManager::UpdateAnimalInTeam);
    ops.Bind("GameManager.UpdateUIAnimalInTeam", &GameManager::UpdateUIAnimalInTeam);
    ops.Bind("GameManager.CloseUIExpReceive", &GameManager::CloseUIExpReceive);
    ops.Bind("GameManager.WatchAdToEvolveAnimal", &GameManager::WatchAdToEvolveAnimal);
    ops.Bind("GameManager.ButtonEvolveAnimal", &GameManager::ButtonEvolveAnimal);
    ops.Bind("CameraFollow.ZoomOut", &CameraFollow::ZoomOut);
    ops.Bind("CameraFollow.ZoomIn", &CameraFollow::ZoomIn);
    ops.Bind("CameraFollow.ZoomInForCatch", &CameraFollow::ZoomInForCatch);
    ops.Bind("CameraFollow.BattleMode", &CameraFollow::BattleMode);
    ops.Bind("SoundManager.PlayClickRight", &SoundManager::PlayClickRight);
    ops.Bind("SoundManager.PlayClickWrong", &SoundManager::PlayClickWrong);
    ops.Bind("SoundManager.PlaySoundJump", &SoundManager::PlaySoundJump);
    ops.Bind("SoundManager.PlaySoundGunHit", &SoundManager::PlaySoundGunHit);
    ops.Bind("SoundManager.PlaySoundCoin", &SoundManager::PlaySoundCoin);
    ops.Bind("SoundManager.Mute", &SoundManager::Mute);
    ops.Bind("SoundManager.Normal", &SoundManager::Normal);
    // A panel's own close controls reach their panel through PopupUI.listButtonClose; this binding
    // closes the first open panel, for scripts.
    ops.Bind("PopupUI.ClosePopup", &PopupUI::ClosePopup);
    ops.Bind("NotificationText.SetTitleText", &NotificationText::SetTitleText);
    ops.Bind("NotificationText.SetContentText", &NotificationText::SetContentText);
    // The settings panel's controls act on the panel's own Setting (it wires them when it wakes);
    // these bindings reach the first live Setting, which in the open world is the panel's.
    ops.Bind("Setting.OnClickQuality", &Setting::OnClickQuality);
    ops.Bind("Setting.OnClickShadow", &Setting::OnClickShadow);
    ops.Bind("Setting.OnClickSound", &Setting::OnClickSound);
    ops.Bind("Setting.OnValueChangedVolume", &Setting::OnValueChangedVolume);
    ops.Bind("Setting.OnValueChangeResolution", &Setting::OnValueChangeResolution);
    ops.Bind("Setting.LoadQualitySetting", &Setting::LoadQualitySetting);

    // catching
    ops.Bind("GameManager.CatchAnimal", &GameManager::CatchAnimal);
    ops.Bind("GameManager.CancelCatchAnimal", &GameManager::CancelCatchAnimal);
    ops.Bind("GameManager.BuyCatchAnimalObject", &GameManager::BuyCatchAnimalObject);
    ops.Bind("GameManager.WatchAdToCatchAnimalObject", &GameManager::WatchAdToCatchAnimalObject);
    ops.Bind("PopupCatchAnimal.UpdateUI", &PopupCatchAnimal::UpdateUI);
}

// Used for files the game cannot start without: a failed read becomes an exception that carries
// the reader's own error text, so callers get a usable document or none at all.
engine::Json LoadOrThrow(const std::string& path) {
    std::string error;
    auto json = ReadJsonAsset(path, &error);
    if (!json) throw std::runtime_error("the game data is damaged: " + error);
    // The document is moved out of the optional, which spares copying the whole tree.
    return std::move(*json);
}

// Builds every node of a scene file, then resolves the handles between them.
void BuildFromFile(engine::SceneFileLoader& loader, const engine::Json& file, bool asTemplates) {
    // Nodes are created at the top level, with no parent. References between them stay open until
    // the caller runs ResolveReferences, which lets the Gameplay builder create its world in
    // between.
    for (const engine::Json& node : file.Get("objects").AsArray()) loader.Build(node, nullptr, asTemplates);
}

// Works like LoadOrThrow, but through the parser of the monster kinds, so a damaged table also
// stops the start-up.
MonsterKinds LoadKindsOrThrow() {
    std::string error;
    auto kinds = LoadMonsterKinds(AssetDirectory() / "monster_kinds.json", &error);
    if (!kinds) throw std::runtime_error("the game data is damaged: " + error);
    return std::move(*kinds);
}

// The profile facade of a playing scene gets the kind tables before it wakes: its first creation
// rolls the monsters' records from them.
void GiveKindTables(engine::Engine& e, const std::string& sceneName, const MonsterKinds& kinds) {
    // The path begins with the scene's name, so the lookup finds this scene's own object. A scene
    // without a Database, or one without that component, is passed over quietly.
    if (engine::GameObject* o = e.FindByPath(sceneName + "/Database")) {
        if (auto* db = o->GetComponent<Database>()) ApplyMonsterKinds(kinds, *db);
    }
}

// The player's character: its 22 models are children 1 to 22 (child 0 is its body spot), then the
// spot where the close-up camera stands, and its animation controller.
void DressPlayer(engine::Engine& e, const std::string& sceneName) {
    engine::GameObject* player = e.FindByPath(sceneName + "/Player");
    if (player == nullptr) return;
    // The child numbers depend on the order of creation. The scene file must leave the player with
    // exactly one child, and the figures must be added before anything else, or each character id
    // would point at the wrong model. With that kept, id 0 is child 1, id 21 is child 22 and the
    // camera spot below is child 23.
    for (int id = 0; id < 22; ++id) BuildCharacterFigure(e, *player, id);
    // The close-up's long lens (105 mm, 13 degrees high) needs some 20 units to frame a monster a few
    // units in front of the player; the view is tilted so that the monster stands above the middle of
    // the screen and the player sits low, where the catch panel covers it.
    engine::GameObject& spot = e.CreateObject("PositionCatchAnimal", player);
    // Seen from here the player's root is about 14.4 units away (8 up, 12 back), and a monster 5
    // units in front of the player about 18.8, close to the distance the lens needs.
    spot.transform().localPosition = {0, 8, -12};
    spot.transform().SetLocalEulerAngles({24, 0, 0});
    if (auto* animator = player->GetComponent<engine::Animator>())
        animator->SetController(PlayerAnimatorController());
}

// The kind templates and portraits, built once per run, given to the controller of a playing scene.
struct MonsterLibrary {
    // These are references, so handing the list to a controller shares the template objects
    // themselves and does not duplicate them.
    std::vector<engine::ObjectRef> templates;
    std::vector<std::string> avatars;
};

void GiveMonsterLibrary(engine::Engine& e, const std::string& sceneName, const MonsterLibrary& library) {
    engine::GameObject* o = e.FindByPath(sceneName + "/GameManager");
    if (o == nullptr) return;
    if (auto* manager = o->GetComponent<GameManager>()) {
        // The library is const and is copied from, so it stays whole for the next load of a
        // playing scene. The controller is new on each load and has to be given the lists again.
        manager->listAnimal = library.templates;
        manager->listAvatarSprite = library.avatars;
    }
}

// The battle's effects, skills and damage numbers, built once per run like the kind templates.
void GiveEffectTemplates(engine::Engine& e, const std::string& sceneName, const EffectTemplates& t) {
    // The same rule as for the monster library applies: a scene without a controller gets nothing,
    // and the shared set is only read.
    engine::GameObject* o = e.FindByPath(sceneName + "/GameManager");
    if (o == nullptr) return;
    if (auto* manager = o->GetComponent<GameManager>()) ApplyEffectTemplates(t, *manager);
}

// Loader errors are logged and the scene still goes up with what could be built, unlike an
// unreadable file, which throws. The prefix tells which scene or template set the error came from.
void ReportLoaderErrors(engine::Engine& e, const engine::SceneFileLoader& loader, const std::string& what) {
    // An error text, made once per error: plain + reads best.
    // NOLINTNEXTLINE(performance-inefficient-string-concatenation)
    for (const auto& error : loader.errors()) e.log().Error(what + ": " + error);
}

}  // namespace

// What a fight asks of the rest of the game, through the controller of the scene loaded at the time.
void ConnectBattleHooks(engine::Engine& e) {
    // None of the hooks captures a controller. Each looks up the static Instance when it is
    // called, so they are connected once and keep working after a scene change. With no controller
    // present, the calls for display and effects simply do nothing.
    BattleHooks& hooks = BattleHooks::Of(e);
    hooks.updateUIAnimalInTeam = [] {
        if (GameManager::Instance != nullptr) GameManager::Instance->UpdateUIAnimalInTeam();
    };
    // Gold has a second route, so that a reward is not lost when no controller is there: it is
    // added straight to the profile. With 100 gold in the profile and a reward of 25, SetGold
    // receives 125. Only when there is no profile either is the amount dropped.
    hooks.createGoldReceiveElement = [](int gold) {
        if (GameManager::Instance != nullptr) {
            GameManager::Instance->CreateGoldReceiveElement(gold);
        } else if (Database::Instance != nullptr) {
            Database::Instance->SetGold(Database::Instance->ReturnGold() + gold);
        }
    };
    hooks.showExpAnimalReceive = [](Animal& animal, int exp, bool isLevelUp, int slot) {
        if (GameManager::Instance != nullptr)
            GameManager::Instance->ShowExpAnimalReceive(animal, exp, isLevelUp, slot);
    };

    // The battle's effects, damage numbers and element skills.
    hooks.createHPLossUI = [](Animal& animal, int id, int hpLoss) {
        if (GameManager::Instance != nullptr) GameManager::Instance->CreateHPLossUI(animal, id, hpLoss);
    };
    hooks.createHitEffect = [](engine::GameObject& anchor) {
        if (GameManager::Instance != nullptr) GameManager::Instance->CreateHitEffect(anchor);
    };
    hooks.createCriticalEffect = [](engine::GameObject& anchor) {
        if (GameManager::Instance != nullptr) GameManager::Instance->CreateCriticalEffect(anchor);
    };
    hooks.createHitSkillEffect = [](engine::GameObject& anchor) {
        if (GameManager::Instance != nullptr) GameManager::Instance->CreateHitSkillEffect(anchor);
    };
    hooks.createLevelUpEffect = [](Animal& main) {
        if (GameManager::Instance != nullptr) GameManager::Instance->CreateLevelUpEffect(main);
    };
    // The caster's element picks its skill: Electric, Fire and Water land on the target, Ground and
    // Nature surround the caster.
    hooks.createSkill = [](Animal& main, Animal* target) {
        GameManager* manager = GameManager::Instance;
        if (manager == nullptr) return;
        // The target may be null. The three skills that land on a target are then skipped, because
        // they take it by reference, while Ground and Nature need only the caster and go ahead. An
        // element outside these five casts nothing.
        switch (main.typeElement) {
            case Animal::TypeElement::Electric:
                if (target != nullptr) manager->CreateElectricSkill(main, *target);
                break;
            case Animal::TypeElement::Fire:
                if (target != nullptr) manager->CreateFireSkill(main, *target);
                break;
            case Animal::TypeElement::Water:
                if (target != nullptr) manager->CreateWaterSkill(main, *target);
                break;
            case Animal::TypeElement::Ground:
                manager->CreateGroundSkill(main);
                break;
            case Animal::TypeElement::Nature:
                manager->CreateNatureSkill(main);
                break;
        }
    };
}

// Call this before the first scene is loaded, since the scene names are registered here. The order
// inside matters: the component types must be filled in before the template loader uses them, and
// the shared data must exist before the scene builders capture it.
void RegisterGameContent(engine::Engine& engine) {
    ConnectBattleHooks(engine);
    // The registry is shared because the scene builders below keep using it long after this
    // function has returned; each of those that loads a scene file holds its own pointer to it.
    auto types = std::make_shared<engine::ComponentTypes>();
    RegisterComponentTypes(*types);
    engine.SetService(types);
    RegisterOperations(engine.operations());
    // Presses on the interface reach their widgets; it reads the pointers each frame, after the
    // window (when there is one) has put them in.
    engine::InstallEventSystem(engine);

    RegisterLogoPicture(engine);

    // The library is filled first and then handed to the engine, so whoever asks for the service
    // finds the clips already in it.
    auto clips = std::make_shared<engine::AudioClipLibrary>();
    AddGameSoundClips(*clips);
    engine.SetService(clips);

    // The data files are read once; every load of a scene builds from them again.
    auto gameplay = std::make_shared<engine::Json>(LoadOrThrow("scenes/gameplay.json"));
    auto stadium = std::make_shared<engine::Json>(LoadOrThrow("scenes/stadium_offline.json"));
    auto logo = std::make_shared<engine::Json>(LoadOrThrow("scenes/logo.json"));
    auto areas = std::make_shared<engine::Json>(LoadOrThrow("world/areas.json"));
    auto kinds = std::make_shared<MonsterKinds>(LoadKindsOrThrow());

    auto monsters = std::make_shared<MonsterLibrary>();
    // The templates and portraits are made from the same kind tables that are later given to each
    // playing scene's profile, so all three agree on the kinds.
    monsters->templates = BuildMonsterTemplates(engine, *kinds);
    monsters->avatars = RegisterMonsterAvatars(engine, *kinds);
    auto effects = std::make_shared<EffectTemplates>(BuildEffectTemplates(engine));
    // The catching device and the catch label, which the scenes name "@CatchObject" and "@CatchMeUI".
    BuildCatchTemplates(engine);

    {
        // The loader is needed only for this one file and goes away at the end of the block. The
        // last argument of BuildFromFile marks the nodes as templates, which the scene builders
        // below leave false.
        engine::SceneFileLoader loader(engine, *types);
        BuildFromFile(loader, LoadOrThrow("scenes/templates.json"), true);
        loader.ResolveReferences();
        // Errors are read after ResolveReferences, so that whatever building or resolving recorded
        // is reported together.
        ReportLoaderErrors(engine, loader, "templates");
    }

    // The logo scene is built from its file alone. It gets no kind tables, monsters or effects, so
    // it captures only the registry and its document.
    engine.RegisterScene("Logo", [types, logo](engine::Engine& e, engine::Scene&) {
        engine::SceneFileLoader loader(e, *types);
        BuildFromFile(loader, *logo, false);
        loader.ResolveReferences();
        ReportLoaderErrors(e, loader, "Logo");
    });

    engine.RegisterScene(
        "Gameplay", [types, gameplay, areas, kinds, monsters, effects](engine::Engine& e, engine::Scene&) {
            // Every load starts with a fresh loader, so no open references or errors are carried
            // over from an earlier load.
            engine::SceneFileLoader loader(e, *types);
            BuildFromFile(loader, *gameplay, false);
            // The world is made in code, after the file's objects and before the references are
            // resolved, so that references from the file into the world have something to find.
            engine::GameObject& world = e.CreateObject("World");
            const WorldLists lists = BuildWorldLists(e, world, *areas);
            loader.ResolveReferences();
            ReportLoaderErrors(e, loader, "Gameplay");
            // The hand-overs from here on look their objects up by path, so they must come after
            // the file's nodes have been built.
            GiveKindTables(e, "Gameplay", *kinds);
            DressPlayer(e, "Gameplay");
            GiveMonsterLibrary(e, "Gameplay", *monsters);
            GiveEffectTemplates(e, "Gameplay", *effects);
            GameManager* manager = e.FindByPath("Gameplay/GameManager")->GetComponent<GameManager>();
            // These four lists belong to the World created a few lines up. Unlike the monster
            // library they cannot be kept between loads, so they are made again with each world
            // and given to that load's controller.
            manager->listSpawnArea = lists.spawnAreas;
            manager->listNPCAndCheckpointArea = lists.npcAndCheckpointAreas;
            manager->listBridgeArea = lists.bridgeAreas;
            manager->listTriggerBlockArea = lists.triggerBlockAreas;
        });

    // The stadium takes the same steps and hand-overs as the open world but has no generated
    // world, so its controller is given no area lists here.
    engine.RegisterScene("StadiumOffline",
                         [types, stadium, kinds, monsters, effects](engine::Engine& e, engine::Scene&) {
                             engine::SceneFileLoader loader(e, *types);
                             BuildFromFile(loader, *stadium, false);
                             loader.ResolveReferences();
                             ReportLoaderErrors(e, loader, "StadiumOffline");
                             GiveKindTables(e, "StadiumOffline", *kinds);
                             DressPlayer(e, "StadiumOffline");
                             GiveMonsterLibrary(e, "StadiumOffline", *monsters);
                             GiveEffectTemplates(e, "StadiumOffline", *effects);
                         });

    // Area ids count from 0 and scene names from 1: id 0 becomes "Area1" and id 5 becomes "Area6".
    // The id is captured by value because the loop variable is long gone when the scene is loaded;
    // the areas document is shared with the Gameplay builder.
    for (int id = 0; id < 6; ++id) {
        engine.RegisterScene("Area" + std::to_string(id + 1), [areas, id](engine::Engine& e, engine::Scene&) {
            BuildAreaScene(e, id, *areas);
        });
    }
}

}  // namespace game
