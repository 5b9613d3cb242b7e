#include "app/game_composition.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "ads/ads_registrar.h"
#include "battle/animal.h"
#include "battle/battle_hooks.h"
#include "battle/battle_registrar.h"
#include "camera/camera_registrar.h"
#include "content/animator_controllers.h"
#include "content/area_data_check.h"
#include "content/asset_files.h"
#include "content/catch_templates.h"
#include "content/character_preview_models.h"
#include "content/effect_templates.h"
#include "content/figures.h"
#include "content/hud_icons.h"
#include "content/logo_picture.h"
#include "content/monster_kinds.h"
#include "content/monster_templates.h"
#include "content/panel_pictures.h"
#include "content/pet_preview_models.h"
#include "content/playing_scene_check.h"
#include "content/scene_files.h"
#include "content/shop_pictures.h"
#include "content/sound_clips.h"
#include "content/trainer_portraits.h"
#include "content/world_layout.h"
#include "platform/animation/animator.h"
#include "platform/audio.h"
#include "platform/component_types.h"
#include "platform/engine.h"
#include "platform/engine_registrar.h"
#include "platform/scene_file.h"
#include "platform/store_links.h"
#include "platform/ui/event_system.h"
#include "profile/checked_values.h"
#include "profile/database.h"
#include "profile/profile_registrar.h"
#include "stadium/stadium_registrar.h"
#include "ui/ui_registrar.h"
#include "world/game_manager.h"
#include "world/world_registrar.h"

namespace game {

namespace {

engine::Json LoadOrThrow(const std::string& path) {
    std::string error;
    auto json = ReadJsonAsset(path, &error);
    if (!json) throw std::runtime_error("the game data is damaged: " + error);
    return std::move(*json);
}

// Builds every node of a scene file (`name`, below assets/scenes/) and of the panel files it includes,
// which the run's SceneFiles reads once and keeps.
void BuildFromFile(engine::SceneFileLoader& loader, engine::Engine& e, const engine::Json& file,
                   const std::string& name, bool asTemplates) {
    e.GetService<SceneFiles>()->ServeIncludes(loader);
    loader.BuildFile(file, name, asTemplates);
}

MonsterKinds LoadKindsOrThrow() {
    std::string error;
    auto kinds = LoadMonsterKinds(AssetDirectory() / "monster_kinds.json", &error);
    if (!kinds) throw std::runtime_error("the game data is damaged: " + error);
    return std::move(*kinds);
}

// The profile facade of a playing scene gets the kind tables before it wakes: its first creation
// rolls the monsters' records from them.
void GiveKindTables(engine::Engine& e, const std::string& sceneName, const MonsterKinds& kinds) {
    if (engine::GameObject* o = e.FindByPath(sceneName + "/Database")) {
        if (auto* db = o->GetComponent<Database>()) ApplyMonsterKinds(kinds, *db);
    }
}

// The player's character: its 22 models are children 1 to 22 (child 0 is its body spot), then the
// spot where the close-up camera stands, and its animation controller.
void DressPlayer(engine::Engine& e, const std::string& sceneName) {
    engine::GameObject* player = e.FindByPath(sceneName + "/Player");
    if (player == nullptr) return;
    for (int id = 0; id < 22; ++id) BuildCharacterFigure(e, *player, id);
    // The close-up's long lens (105 mm, 13 degrees high) needs some 20 units to frame a monster a few
    // units in front of the player; the view is tilted so that the monster stands above the middle of
    // the screen and the player sits low, where the catch panel covers it.
    engine::GameObject& spot = e.CreateObject("PositionCatchAnimal", player);
    spot.transform().localPosition = {0, 8, -12};
    spot.transform().SetLocalEulerAngles({24, 0, 0});
    if (auto* animator = player->GetComponent<engine::Animator>())
        animator->SetController(PlayerAnimatorController());
}

// The kind templates and portraits, built once per run, given to the controller of a playing scene.
struct MonsterLibrary {
    std::vector<engine::ObjectRef> templates;
    std::vector<std::string> avatars;
};

void GiveMonsterLibrary(engine::Engine& e, const std::string& sceneName, const MonsterLibrary& library) {
    engine::GameObject* o = e.FindByPath(sceneName + "/GameManager");
    if (o == nullptr) return;
    if (auto* manager = o->GetComponent<GameManager>()) {
        manager->listAnimal = library.templates;
        manager->listAvatarSprite = library.avatars;
    }
}

// The battle's effects, skills and damage numbers, built once per run like the kind templates.
void GiveEffectTemplates(engine::Engine& e, const std::string& sceneName, const EffectTemplates& t) {
    engine::GameObject* o = e.FindByPath(sceneName + "/GameManager");
    if (o == nullptr) return;
    if (auto* manager = o->GetComponent<GameManager>()) ApplyEffectTemplates(t, *manager);
}

// What every playing scene gets once its files are built: the kind tables, the player's figures,
// the monster library and the effect templates.
// A damaged data file stops the game with every problem named (file and path), rather than let a
// frame run into what is missing.
void StopIfDamaged(engine::Engine& e, const std::vector<std::string>& problems) {
    if (problems.empty()) return;
    std::string message = "the game data is damaged:";
    for (const auto& problem : problems) {
        e.log().Error(problem);
        message += "\n  " + problem;
    }
    throw std::runtime_error(message);
}

// The data file a scene is built from, as the messages name it.
std::string SceneFileOf(const std::string& sceneName) {
    for (const SceneFileUse& use : SceneFileUses()) {
        if (use.scene == sceneName) return use.file;
    }
    return sceneName;
}

void FurnishPlayingScene(engine::Engine& e, const std::string& sceneName, const MonsterKinds& kinds,
                         const MonsterLibrary& monsters, const EffectTemplates& effects) {
    StopIfDamaged(e, CheckPlayingScene(e, sceneName, SceneFileOf(sceneName)));
    GiveKindTables(e, sceneName, kinds);
    DressPlayer(e, sceneName);
    GiveMonsterLibrary(e, sceneName, monsters);
    GiveEffectTemplates(e, sceneName, effects);
}

// The trainers who can stand on the stadium's far side: trainer t is child t + 1 of the controller's
// `trainerTeam2`, after the podium that the scene file puts at child 0.
void RaiseStadiumTrainers(engine::Engine& e) {
    engine::GameObject* o = e.FindByPath("StadiumOffline/GameManager");
    auto* manager = o != nullptr ? o->GetComponent<GameManager>() : nullptr;
    if (manager == nullptr || !manager->trainerTeam2) return;
    for (int idNPC = 0; idNPC < 24; ++idNPC)
        BuildTrainerFigure(e, *manager->trainerTeam2, idNPC).SetActive(false);
}

// Each error names its file and object path.
void ReportLoaderErrors(engine::Engine& e, const engine::SceneFileLoader& loader) {
    StopIfDamaged(e, loader.errors());
}

}  // namespace

// What a fight asks of the rest of the game, through the controller of the scene loaded at the time.
void ConnectBattleHooks(engine::Engine& e) {
    BattleHooks& hooks = BattleHooks::Of(e);
    hooks.updateUIAnimalInTeam = [] {
        if (GameManager::Instance != nullptr) GameManager::Instance->UpdateUIAnimalInTeam();
    };
    hooks.createGoldReceiveElement = [](int gold) {
        if (GameManager::Instance != nullptr) {
            GameManager::Instance->CreateGoldReceiveElement(gold);
        } else if (Database::Instance != nullptr) {
            Database::Instance->SetGold(SaturatingAdd(Database::Instance->ReturnGold(), gold));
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

std::vector<SceneFileUse> SceneFileUses() {
    return {{"scenes/templates.json", ""},
            {"scenes/logo.json", "Logo"},
            {"scenes/gameplay.json", "Gameplay"},
            {"scenes/stadium_offline.json", "StadiumOffline"}};
}

void RegisterGameContent(engine::Engine& engine) {
    ConnectBattleHooks(engine);
    // Every behaviour type and bound operation, before any scene file is read: the loader refuses a
    // call to an operation that is not registered.
    auto types = std::make_shared<engine::ComponentTypes>();
    engine::RegisterEngineTypes(*types);
    RegisterProfile(*types);
    RegisterWorld(*types, engine.operations());
    RegisterBattle(*types, engine.operations());
    RegisterCamera(*types, engine.operations());
    RegisterUi(*types, engine.operations());
    RegisterAds(*types, engine.operations());
    RegisterStadium(*types, engine.operations());
    engine.SetService(types);
    // Presses on the interface reach their widgets; it reads the pointers each frame, after the
    // window (when there is one) has put them in.
    engine::InstallEventSystem(engine);

    RegisterLogoPicture(engine);
    RegisterHudIcons(engine);
    RegisterPanelPictures(engine);
    RegisterTrainerPortraits(engine);

    // The shops: their pictures, and the fixed table of store pages the game may open (a bad entry
    // stops the game like any damaged data file).
    RegisterShopPictures(engine);
    {
        std::string error;
        auto links =
            engine::StoreLinkTable::FromJson(LoadOrThrow("store_links.json"), "store_links.json", &error);
        if (!links) throw std::runtime_error("the game data is damaged: " + error);
        engine.SetService(std::make_shared<engine::StoreLinkTable>(std::move(*links)));
    }

    auto clips = std::make_shared<engine::AudioClipLibrary>();
    AddGameSoundClips(*clips);
    engine.SetService(clips);

    // The data files are read once; every load of a scene builds from them again.
    auto gameplay = std::make_shared<engine::Json>(LoadOrThrow("scenes/gameplay.json"));
    auto stadium = std::make_shared<engine::Json>(LoadOrThrow("scenes/stadium_offline.json"));
    auto logo = std::make_shared<engine::Json>(LoadOrThrow("scenes/logo.json"));
    auto areas = std::make_shared<engine::Json>(LoadOrThrow("world/areas.json"));
    StopIfDamaged(engine, CheckAreaData(*areas, "world/areas.json"));
    // The trainers', block volumes' and gates' entries point into the area's own lists.
    if (auto error = CheckTriggerData(*areas))
        throw std::runtime_error("the game data is damaged: world/areas.json: " + *error);
    auto kinds = std::make_shared<MonsterKinds>(LoadKindsOrThrow());
    // The panel and HUD files the scenes include, read at their first include and kept for the run.
    engine.SetService(std::make_shared<SceneFiles>());

    auto monsters = std::make_shared<MonsterLibrary>();
    monsters->templates = BuildMonsterTemplates(engine, *kinds);
    monsters->avatars = RegisterMonsterAvatars(engine, *kinds);
    auto effects = std::make_shared<EffectTemplates>(BuildEffectTemplates(engine, *types));
    // The catching device and the catch label, which the scenes name "@CatchObject" and "@CatchMeUI".
    BuildCatchTemplates(engine);

    {
        engine::SceneFileLoader loader(engine, *types);
        BuildFromFile(loader, engine, LoadOrThrow("scenes/templates.json"), "templates.json", true);
        loader.ResolveReferences();
        ReportLoaderErrors(engine, loader);
    }
    // The open world's and the stadium's panels are read while the logo shows, not in their first frame.
    engine.GetService<SceneFiles>()->ReadAhead({gameplay.get(), stadium.get()});

    engine.RegisterScene("Logo", [types, logo](engine::Engine& e, engine::Scene&) {
        engine::SceneFileLoader loader(e, *types);
        BuildFromFile(loader, e, *logo, "logo.json", false);
        loader.ResolveReferences();
        ReportLoaderErrors(e, loader);
    });

    engine.RegisterScene(
        "Gameplay", [types, gameplay, areas, kinds, monsters, effects](engine::Engine& e, engine::Scene&) {
            engine::SceneFileLoader loader(e, *types);
            BuildFromFile(loader, e, *gameplay, "gameplay.json", false);
            engine::GameObject& world = e.CreateObject("World");
            const WorldLists lists = BuildWorldLists(e, world, *areas);
            loader.ResolveReferences();
            ReportLoaderErrors(e, loader);
            FurnishPlayingScene(e, "Gameplay", *kinds, *monsters, *effects);
            if (engine::GameObject* models = e.FindByPath("Gameplay/PetPreview/Models"))
                BuildPetPreviewModels(e, *models, monsters->templates);
            if (engine::GameObject* figures = e.FindByPath("Gameplay/CharacterPreview/Models"))
                BuildCharacterPreviewModels(e, *figures);
            GameManager* manager = e.FindByPath("Gameplay/GameManager")->GetComponent<GameManager>();
            manager->listSpawnArea = lists.spawnAreas;
            manager->listNPCAndCheckpointArea = lists.npcAndCheckpointAreas;
            manager->listBridgeArea = lists.bridgeAreas;
            manager->listTriggerBlockArea = lists.triggerBlockAreas;
        });

    engine.RegisterScene("StadiumOffline",
                         [types, stadium, kinds, monsters, effects](engine::Engine& e, engine::Scene&) {
                             engine::SceneFileLoader loader(e, *types);
                             BuildFromFile(loader, e, *stadium, "stadium_offline.json", false);
                             loader.ResolveReferences();
                             ReportLoaderErrors(e, loader);
                             FurnishPlayingScene(e, "StadiumOffline", *kinds, *monsters, *effects);
                             RaiseStadiumTrainers(e);
                         });

    for (int id = 0; id < 6; ++id) {
        engine.RegisterScene("Area" + std::to_string(id + 1), [areas, id](engine::Engine& e, engine::Scene&) {
            BuildAreaScene(e, id, *areas);
        });
    }
}

}  // namespace game
