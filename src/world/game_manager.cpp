// The game controller's creation, start-up and per-frame loop.
#include "world/game_manager.h"

#include <algorithm>
#include <string>

#include "ads/ad_manager.h"
#include "battle/animal.h"
#include "battle/point_spawn_animal.h"
#include "camera/camera_follow.h"
#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "profile/checked_values.h"
#include "profile/database.h"
#include "profile/profile_keys.h"
#include "ui/notification_text.h"
#include "world/checkpoint.h"
#include "world/player.h"

namespace game {

GameManager* GameManager::Instance = nullptr;

namespace {

// Areas count from 0 but scene names from 1: area 0 loads "Area1".
std::string AreaSceneName(int idArea) {
    return "Area" + std::to_string(idArea + 1);
}

void Show(const engine::ObjectRef& o, bool shown = true) {
    // An empty handle is skipped, so a scene may leave out objects that are shown through here.
    if (o) o->SetActive(shown);
}

// Set once the player has been told that a damaged profile was kept aside, so the notice shows once
// per run and not again on every scene load.
struct ProfileRecoveryNotice {
    bool shown = false;
};

// Tells the player, through the notice panel, that the saved profile could not be read.
void ShowProfileRecovery(engine::Engine& e, const engine::ObjectRef& panel) {
    // hasPrefs comes first because the report is read through prefs().
    if (!e.hasPrefs() || !e.prefs().Report().recovered || !panel) return;
    auto* notice = e.GetService<ProfileRecoveryNotice>();
    // The flag is held by the engine rather than by a GameManager, so a later GameManager finds it
    // already set.
    if (notice == nullptr) notice = &e.SetService(std::make_shared<ProfileRecoveryNotice>());
    if (notice->shown) return;
    // Set before the text is looked up, so a panel without a NotificationText also uses up the one
    // showing.
    notice->shown = true;
    if (auto* text = panel->GetComponent<NotificationText>()) {
        text->SetTitleText("PROFILE RESTORED");
        // The store words this as a sentence of its own, shown as it is rather than as a quote.
        if (text->contentText) text->contentText->text = e.prefs().Report().message;
    }
    panel->SetActive(true);
}

// Divisions of the spawn-level procedure yield 0 when the divisor is 0.
int SafeDiv(int a, int b) {
    return b == 0 ? 0 : a / b;
}

}  // namespace

// Publishes Instance, then, in the normal game only, starts loading the area's scene and hands out
// the spawn levels. Other game types stop after the time settings and Instance.
void GameManager::Awake() {
    engine::Time& time = engine().time();
    time.targetFrameRate = 60;
    // Overwrites any scale left by earlier code, so the scene starts at normal speed.
    time.timeScale = 1;
    Instance = this;
    if (typeGame != TypeGame::Normal) return;

    // The profile facade may not exist yet: read the area straight from the store.
    const int idArea =
        ReadIntInRange(engine().prefs(), engine().log(), keys::kAreaID, 0, Database::kAreaCount - 1, 0);
    // The scene is added beside this one and is not ready when Awake returns; Update waits for
    // asyncOperation before using it.
    asyncOperation = engine().LoadSceneAsync(AreaSceneName(idArea), engine::LoadSceneMode::Additive);
    if (dynamicJoystick && dynamicJoystick->childCount() > 0)
        backgroundJoystick = dynamicJoystick->GetChild(0);
    AssignSpawnLevels();
}

// Spreads an area's level range over its groups, so that later children of the entry get higher
// levels. Area 1 spans 3 to 10; with 14 groups, step is 14 / 7 = 2. Group 0 gets 3 to 3, group 7
// gets 6 to 7, and group 13 gets 9 to 10. Each PointSpawnAnimal in a group receives the same pair.
void GameManager::AssignSpawnLevels() {
    for (std::size_t i = 0; i < listSpawnArea.size(); ++i) {
        const int area = static_cast<int>(i);
        // The top level stops at 29 while the bottom keeps rising by 3 per area: area 6 spans 18
        // to 29.
        const int hi = std::min(5 * (area + 1), 29);
        const int lo = std::max(3 * area, 0);
        engine::GameObject* entry = listSpawnArea[i].get();
        const int groups = entry != nullptr ? entry->childCount() : 0;
        if (groups == 0) continue;
        // With fewer groups than levels the step is 0, SafeDiv then yields 0 for q1 and q2, and
        // every group gets the whole range. In area 1, five groups give 5 / 7 = 0, so each spans 3
        // to 10.
        const int step = SafeDiv(groups, hi - lo);
        for (int j = 0; j < groups; ++j) {
            const int q1 = SafeDiv(j, step);
            const int q2 = SafeDiv(groups - j, step);
            // Integer division can make q2 larger than the range, so the result is held at lo.
            // With 20 groups in area 1, step is 2 and q2 for group 0 is 10; 10 - 10 = 0 is raised
            // to 3.
            const int maxLevel = std::max(hi - q2, lo);
            // Held below both hi and maxLevel, so a spawn point never gets a minimum above its
            // maximum.
            const int minLevel = std::min(std::min(lo + q1, hi), maxLevel);
            engine::GameObject* group = entry->GetChild(j);
            for (int k = 0; k < group->childCount(); ++k) {
                // Children without the component are passed over, so a group may hold other
                // objects too.
                if (auto* point = group->GetChild(k)->GetComponent<PointSpawnAnimal>()) {
                    point->minLevel = minLevel;
                    point->maxLevel = maxLevel;
                }
            }
        }
    }
}

// Sets up the normal game from the profile, or the offline stadium match, then does the work both
// share: the opening transition, the claim button and the rewarded ad. The normal branch
// dereferences Database::Instance, so the database must have set it by now.
void GameManager::Start() {
    engine().renderSettings().shadowDistance = typeGame == TypeGame::Normal ? 70.0f : 100.0f;
    if (typeGame == TypeGame::Normal) {
        engine::PreferenceStore& store = engine().prefs();
        Database& db = *Database::Instance;

        // The rate prompt, after enough wild monsters were defeated since it was last shown.
        if (store.ReadInt(keys::kCountRateGame) >= 15 && store.ReadText(keys::kRateGame).empty()) {
            Show(rateGamePopup);
            // Back to zero as the prompt shows, so the count must reach 15 again before it can
            // return. Any text stored under kRateGame keeps it away altogether.
            store.WriteInt(keys::kCountRateGame, 0);
        }

        // The starting purse, once per profile.
        if (store.ReadText(keys::kFirstTimeDatabse).empty()) {
            // These calls set the amounts rather than add to them, so they must run only while the
            // marker below is unset.
            db.SetNumberCatchObject(5);
            db.SetGold(1000);
            db.SetGem(10);
            // Any non-empty text here closes the branch for later starts.
            store.WriteText(keys::kFirstTimeDatabse, keys::kFlagOn);
        }

        // Comes after the purse, so a new profile already has its starting amounts when this runs.
        UpdateGoldGemMissionUI();

        // Indexes the three lists directly, so each needs an entry for every area the profile can
        // name.
        const auto a = static_cast<std::size_t>(db.ReturnCurrentIDArea());
        Show(listSpawnArea[a]);
        Show(listNPCAndCheckpointArea[a]);
        Show(listBridgeArea[a]);

        for (int k = 0; k < 4; ++k) {
            // Children 5 to 8 of the area's entry must be its four checkpoints, in order.
            // Checkpoint compares this id with the slots it writes when touched; left at the
            // default 0, all four would activate slot 0.
            listNPCAndCheckpointArea[a]->GetChild(k + 5)->GetComponent<Checkpoint>()->id = k;
        }

        UpdateCheckpointInMap(static_cast<int>(a));
        TeleportToCheckpointOrNPC();
        SetUpBridges();
        UpdateAnimalInTeam();
    }
    if (typeGame == TypeGame::Stadium && statusNetwork == StatusNetwork::Offline) StartStadiumOffline();

    // Leaves exactly four empty handles, dropping whatever the list held before.
    listHandleUI.assign(4, engine::ObjectRef());
    StartRoutine(TranstationStartScene(1));
    if (typeGame == TypeGame::Normal) ShowProfileRecovery(engine(), notificationText);
    ConnectX2ClaimButton();
    // 13. A rewarded ad is kept ready in every playing scene.
    if (AdManager::Instance != nullptr) AdManager::Instance->RequestRewardAdNormal();
}

// Finishes the area's set-up once its scene has loaded, refreshes the claim offer about once a
// second, and moves the map every frame in either game type. The stadium's own update runs only
// for offline matches.
void GameManager::Update() {
    if (typeGame == TypeGame::Normal) {
        // The load takes a number of frames, so this is checked each frame until it is done;
        // onceTimeMap then keeps the block from running again.
        if (onceTimeMap && asyncOperation && asyncOperation->isDone()) {
            // Uses the same key, range and fallback as Awake, so the name matches the scene loaded
            // there as long as the stored area is unchanged.
            const int idArea = ReadIntInRange(engine().prefs(), engine().log(), keys::kAreaID, 0,
                                              Database::kAreaCount - 1, 0);
            currentArea = engine().FindObjectByName(AreaSceneName(idArea));
            Show(listTriggerBlockArea[static_cast<std::size_t>(Database::Instance->ReturnCurrentIDArea())]);
            // startPlane stays in place until the area's scene has finished loading.
            if (startPlane) engine().Destroy(*startPlane);
            onceTimeMap = false;
        }

        timeX2Calim += engine().time().deltaTime();
        if (timeX2Calim >= 1.0f) {
            RefreshX2Claim();
            // Time beyond the full second is dropped, so the interval is one second or slightly
            // more, never less.
            timeX2Calim = 0;
        }
    }
    MoveMap(engine().time().deltaTime());
    if (typeGame == TypeGame::Stadium && statusNetwork == StatusNetwork::Offline) UpdateStadium();
}

void GameManager::OnDestroy() {
    // Awake takes Instance without asking, so a new GameManager may already hold it when the old
    // one is destroyed.
    if (Instance == this) Instance = nullptr;
}

// The quoted names are what the reflector receives, so renaming a member does not rename its
// field. Set-up references and running state such as isFighting are listed side by side, and the
// five calls at the end hand the same reflector on for further fields.
void GameManager::Reflect(engine::Reflector& r) {
    r.Field("typeGame", typeGame);
    r.Field("statusNetwork", statusNetwork);
    r.Field("player", player);
    r.Field("cameraFollow", cameraFollow);
    r.Field("cameraForMap", cameraForMap);
    r.Field("mainCanvas", mainCanvas);
    r.Field("dynamicJoystick", dynamicJoystick);
    r.Field("startPlane", startPlane);
    r.Field("bgTranstation", bgTranstation);
    r.Field("listSpawnArea", listSpawnArea);
    r.Field("listNPCAndCheckpointArea", listNPCAndCheckpointArea);
    r.Field("listBridgeArea", listBridgeArea);
    r.Field("listTriggerBlockArea", listTriggerBlockArea);
    r.Field("listAnimal", listAnimal);
    r.Field("petPopup", petPopup);
    r.Field("shopPopup", shopPopup);
    r.Field("moreGamePopup", moreGamePopup);
    r.Field("onlinePopup", onlinePopup);
    r.Field("npcPopup", npcPopup);
    r.Field("areaPopup", areaPopup);
    r.Field("areaInCanvasMapPopup", areaInCanvasMapPopup);
    r.Field("catchAnimalPopup", catchAnimalPopup);
    r.Field("unlockBridgePopup", unlockBridgePopup);
    r.Field("settingPopup", settingPopup);
    r.Field("rateGamePopup", rateGamePopup);
    r.Field("characterPopup", characterPopup);
    r.Field("notificationText", notificationText);
    r.Field("missionUI", missionUI);
    r.Field("goldText", goldText);
    r.Field("gemText", gemText);
    r.Field("listGoldReceiveUI", listGoldReceiveUI);
    r.Field("listGemReceiveUI", listGemReceiveUI);
    r.Field("goldReceiveElement", goldReceiveElement);
    r.Field("gemReceiveElement", gemReceiveElement);
    r.Field("buttonX2Claim", buttonX2Claim);
    r.Field("listAnimalInTeamUI", listAnimalInTeamUI);
    r.Field("frameAnimalUI", frameAnimalUI);
    r.Field("backgroundJoystick", backgroundJoystick);
    r.Field("myAnimals", myAnimals);
    r.Field("listAnimalInBattle", listAnimalInBattle);
    r.Field("listAnimalTeam1", listAnimalTeam1);
    r.Field("listAnimalTeam2", listAnimalTeam2);
    r.Field("isFighting", isFighting);
    r.Field("onceTimeMap", onceTimeMap);
    r.Field("currentArea", currentArea);
    r.Field("timeX2Calim", timeX2Calim);
    r.Field("listHandleUI", listHandleUI);
    r.Field("isDoneTranstationEndScene", isDoneTranstationEndScene);
    r.Field("isChangingArea", isChangingArea);
    r.Field("isForAdReward", isForAdReward);
    r.Field("countScoreTeam1", countScoreTeam1);
    r.Field("countScoreTeam2", countScoreTeam2);
    r.Field("goldResult", goldResult);
    ReflectAreas(r);
    ReflectEffects(r);
    ReflectCatch(r);
    ReflectTriggers(r);
    ReflectStadium(r);
}

// Ties operation names to member functions, so they can be called by text. Operations taking an
// area declare a range of 0 to kAreaCount - 1, the same limits Awake applies to the stored area. A
// new operation that takes an area needs the same range.
void GameManager::BindWorldOperations(engine::Operations& ops) {
    // transitions
    ops.Bind("GameManager.ButtonReturnHome", &GameManager::ButtonReturnHome);
    ops.Bind("GameManager.TranstationEndScene", &GameManager::TranstationEndScene);
    // areas
    ops.Bind("GameManager.UpdateCheckpointInMap", &GameManager::UpdateCheckpointInMap)
        .Range(0, 0, Database::kAreaCount - 1);
    ops.Bind("GameManager.TeleportToCheckpointOrNPC", &GameManager::TeleportToCheckpointOrNPC);
    ops.Bind("GameManager.CloseAreaPopup", &GameManager::CloseAreaPopup);
    ops.Bind("GameManager.ShowComingSoonPopup", &GameManager::ShowComingSoonPopup);
    ops.Bind("GameManager.ShowMapPopup", &GameManager::ShowMapPopup);
    ops.Bind("GameManager.MoveMapXLeftDown", &GameManager::MoveMapXLeftDown);
    ops.Bind("GameManager.MoveMapXRightDown", &GameManager::MoveMapXRightDown);
    ops.Bind("GameManager.MoveMapYUpDown", &GameManager::MoveMapYUpDown);
    ops.Bind("GameManager.MoveMapYDownDown", &GameManager::MoveMapYDownDown);
    ops.Bind("GameManager.MoveMapXLeftUp", &GameManager::MoveMapXLeftUp);
    ops.Bind("GameManager.MoveMapXRightUp", &GameManager::MoveMapXRightUp);
    ops.Bind("GameManager.MoveMapYUpUp", &GameManager::MoveMapYUpUp);
    ops.Bind("GameManager.MoveMapYDownUp", &GameManager::MoveMapYDownUp);
    ops.Bind("GameManager.CloseMapPopup", &GameManager::CloseMapPopup);
    ops.Bind("GameManager.MoveToArea", &GameManager::MoveToArea).Range(0, 0, Database::kAreaCount - 1);
    ops.Bind("GameManager.ChangeArea", &GameManager::ChangeArea).Range(0, 0, Database::kAreaCount - 1);
    // panels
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
    // currency
    ops.Bind("GameManager.UpdateGoldGemMissionUI", &GameManager::UpdateGoldGemMissionUI);
    ops.Bind("GameManager.CreateGoldReceiveElement", &GameManager::CreateGoldReceiveElement);
    ops.Bind("GameManager.CreateGemReceiveElement", &GameManager::CreateGemReceiveElement);
    ops.Bind("GameManager.FullHP", &GameManager::FullHP);
    ops.Bind("GameManager.WatchAdToFullHP", &GameManager::WatchAdToFullHP);
    ops.Bind("GameManager.X2Claim", &GameManager::X2Claim);
    ops.Bind("GameManager.WatchAdToX2Claim", &GameManager::WatchAdToX2Claim);
    // rating
    ops.Bind("GameManager.RateGame", &GameManager::RateGame);
    ops.Bind("GameManager.NeverRateGame", &GameManager::NeverRateGame);
    ops.Bind("GameManager.LaterRateGame", &GameManager::LaterRateGame);
    ops.Bind("GameManager.LinkToGooglePlay", &GameManager::LinkToGooglePlay);
}

}  // namespace game
