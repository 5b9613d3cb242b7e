// The game controller of the two playing scenes: "Gameplay", the open world, and "StadiumOffline",
// a stadium match. It holds the references to the scene objects the rest of the game works with,
// the runtime state of the running game, and the single `Instance` through which every other
// behaviour reaches it.
//
// The class is declared once here; its operations are defined in the folder of the subsystem that
// owns them (the fades in world/game_manager_transitions.cpp, the areas in
// world/game_manager_areas.cpp, and so on).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace engine {
class Operations;
class AsyncOperation;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class Animal;
class CameraFollow;
class Player;
class PointSpawnAnimal;
class TriggerBlock;
class TriggerBrigde;
class TriggerNPC;

class GameManager final : public engine::BehaviourOf<GameManager> {
public:
    static constexpr const char* kTypeName = "GameManager";
    // The operations scenes and the runner reach by name ("GameManager.Operation"), bound by the
    // subsystem that owns each group: the world's (panels, areas, currency, rating, transitions),
    // the battle's (the team and its evolution) and the camera's (catching).
    static void BindWorldOperations(engine::Operations& ops);
    static void BindBattleOperations(engine::Operations& ops);
    static void BindCatchOperations(engine::Operations& ops);

    enum class TypeGame { Normal = 0, Stadium = 1 };
    enum class StatusNetwork { Offline = 0, Online = 1 };

    // The controller of the scene that is loaded now; replaced by the next playing scene's.
    static GameManager* Instance;

    // ---- references set with the scene
    TypeGame typeGame = TypeGame::Normal;
    StatusNetwork statusNetwork = StatusNetwork::Offline;
    engine::Ref<Player> player;
    engine::Ref<CameraFollow> cameraFollow;
    engine::ObjectRef cameraForMap;
    engine::ObjectRef mainCanvas;
    engine::ObjectRef dynamicJoystick;
    engine::ObjectRef startPlane;
    engine::Ref<engine::Image> bgTranstation;
    std::vector<engine::ObjectRef> listSpawnArea;
    std::vector<engine::ObjectRef> listNPCAndCheckpointArea;
    std::vector<engine::ObjectRef> listBridgeArea;
    std::vector<engine::ObjectRef> listTriggerBlockArea;
    std::vector<engine::ObjectRef> listAnimal;
    engine::ObjectRef petPopup, shopPopup, moreGamePopup, onlinePopup, npcPopup, areaPopup,
        areaInCanvasMapPopup, catchAnimalPopup, unlockBridgePopup, settingPopup, rateGamePopup,
        characterPopup;
    engine::ObjectRef notificationText;
    engine::ObjectRef missionUI;
    engine::Ref<engine::Text> goldText;
    engine::Ref<engine::Text> gemText;
    engine::ObjectRef listGoldReceiveUI, listGemReceiveUI;
    engine::ObjectRef goldReceiveElement, gemReceiveElement;
    engine::Ref<engine::Button> buttonX2Claim;
    engine::ObjectRef listAnimalInTeamUI;
    std::vector<std::string> listAvatarSprite;  // picture names, indexed by kind
    engine::ObjectRef frameAnimalUI;            // template of a monster card of the team panel

    // ---- runtime state
    engine::ObjectRef backgroundJoystick;
    std::vector<engine::Ref<Animal>> myAnimals;
    std::vector<engine::Ref<Animal>> listAnimalInBattle;
    std::vector<engine::Ref<Animal>> listAnimalTeam1;
    std::vector<engine::Ref<Animal>> listAnimalTeam2;
    bool isFighting = false;
    std::shared_ptr<engine::AsyncOperation> asyncOperation;
    bool onceTimeMap = true;
    engine::ObjectRef currentArea;
    float timeX2Calim = 0;
    std::vector<engine::ObjectRef> listHandleUI;
    bool isDoneTranstationEndScene = false;
    bool isChangingArea = false;
    bool isForAdReward = false;
    // A stadium match's score: knock-outs by the player's side and by the trainer's, and the purse.
    int countScoreTeam1 = 0;
    int countScoreTeam2 = 0;
    int goldResult = 0;
    // The running experience display of each monster that has one; a new display for the same
    // monster stops its old one first.
    std::vector<std::pair<engine::Ref<Animal>, engine::RoutineHandle>> listExpRoutine;

    // ---- the engine's entry points: creation, start-up before the first frame, every frame
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;

    // ---- scene transitions
    engine::Routine TranstationStartScene(float time);
    void TranstationEndScene();
    engine::Routine HandleTranstationEndScene(float time);
    engine::Routine TranstationEndSceneIEnumerator(float time, std::string nameScene);
    void ButtonReturnHome();
    // Counts the fades started; a fade that sees a newer one has started ends at once and leaves the
    // image to it, so a fade to black begun during the fade-in still reaches black.
    int fadeSerial = 0;

    // ---- areas, the map view and travel (world/game_manager_areas.cpp, world/game_manager_map.cpp)
    std::string bgSelectedArea;              // picture of the area button chosen in an area panel
    std::string bgNormalArea;                // picture of the other area buttons
    engine::Ref<TriggerBlock> triggerBlock;  // the block volume the player entered last
    engine::ObjectRef triggerBoat;           // the boat volume that opened the area panel
    engine::RoutineHandle c1;                // the map camera's rise
    bool isMoveMapXLeft = false;
    bool isMoveMapXRight = false;
    bool isMoveMapYUp = false;
    bool isMoveMapYDown = false;
    void UpdateCheckpointInMap(int idArea);
    void TeleportToCheckpointOrNPC();
    void CloseAreaPopup();
    void ShowComingSoonPopup();
    void ShowMapPopup();
    engine::Routine AnimationCameraForMap();
    void MoveMapXLeftDown();
    void MoveMapXRightDown();
    void MoveMapYUpDown();
    void MoveMapYDownDown();
    void MoveMapXLeftUp();
    void MoveMapXRightUp();
    void MoveMapYUpUp();
    void MoveMapYDownUp();
    // The map camera's panning of this frame, while the buttons are held.
    void MoveMap(float deltaTime);
    void CloseMapPopup();
    void MoveToArea(int idArea);
    void ChangeArea(int idArea);
    engine::Routine HandleChangeArea();
    engine::Routine HandleTriggerBoatAticve(engine::ObjectRef boat);
    void ReflectAreas(engine::Reflector& r);

    // ---- world triggers: the last trainer station and bridge end the player walked into
    engine::Ref<TriggerNPC> triggerNPC;
    engine::Ref<TriggerBrigde> triggerBrigde;
    void SetUpBridges();
    // Bound by the world's registrar (world/game_manager_trainers.cpp, world/game_manager_bridges.cpp).
    static void BindTriggerOperations(engine::Operations& ops);
    // The stop in front of a trainer ends; the trainer can be met again 3 s later.
    void FinishWithNPC();
    void CloseNPCPopup();
    engine::Routine HandleTriggerNPCAticve(engine::Ref<TriggerNPC> npc);
    void ShowUnlockBridgePopup();
    // Free while isForAdReward is set (the reward of a watched ad), else 100 x (area + 1) gold.
    void BuyToUnlockBridge(int idArea, int idBridge);
    void WatchAdToUnlockBridge(int idArea, int idBridge);
    engine::Routine HandleUnlockBridge(int idArea, int idBridge);
    // The bridge panel was closed without unlocking: the bridge end returns 3 s later.
    void TriggerBridgeActive();
    engine::Routine HandleTriggerBridgeActive(engine::Ref<TriggerBrigde> bridge);
    void ReflectTriggers(engine::Reflector& r);

    // ---- currency display and the panel buttons
    void UpdateGoldGemMissionUI();
    void RefreshX2Claim();
    void CreateGoldReceiveElement(int gold);
    void CreateGemReceiveElement(int gem);
    void ShowSettingPopup();
    void ShowShopPopup();
    void ShowMoreGamePopup();
    void ShowCharacterPopup();
    void ShowPetPopup();
    void ShowOnlinePopup();
    void ShowCatchAnimalPopup();
    // The whole team back to full health, the fallen ones standing up again beside the player.
    void FullHP();
    void WatchAdToFullHP();
    // ---- the double reward: 300 s of twice the gold and experience for a rewarded ad
    void X2Claim();
    void WatchAdToX2Claim();
    // Lets the button's ad readiness check know that a running double reward keeps it off.
    void ConnectX2ClaimButton();

    // ---- the gold shop's packs, gold for gems (world/game_manager_gold_packs.cpp)
    static void BindGoldPackOperations(engine::Operations& ops);
    void BuyGold2000();
    void BuyGold10000();
    void BuyGold20000();
    void BuyGold40000();
    void BuyGold100000();
    // Pays `price` gems for `gold` gold when there are enough gems, with the purchase notice.
    void BuyGoldPack(int price, int gold);

    // ---- the rate prompt and store links
    void RateGame();
    void NeverRateGame();
    void LaterRateGame();
    void LinkToGooglePlay(int idGame);

    // ---- panels of the areas and the world triggers
    void ShowAreaPopup();
    void ShowAreaPopupInCanvasMap();
    void ShowNPCPopup();

    // ---- the wild monsters of the spawn points
    engine::GameObject* ReturnAnimalGOByID(int idAnimal) const;
    void CreateAnimalEnemy(int idAnimal, glm::vec3 position, PointSpawnAnimal& pointSpawnAnimal);
    engine::Routine AnimationSpawn(engine::ObjectRef handle);
    engine::Routine AnimationDestroy(engine::ObjectRef handle);

    // ---- the field team and its experience display
    void UpdateAnimalInTeam();
    Animal* CreateAnimal(int idAnimal, glm::vec3 position, int idTeam, int posInTeam);
    void UpdateUIAnimalInTeam();
    void ShowExpAnimalReceive(Animal& animal, int exp, bool isLevelUp, int i);
    engine::Routine HandleShowExpReceive(engine::Ref<Animal> animal, int exp, bool isLevelUp, int i);
    void ShowUIExpReceive(Animal& animal, int exp, bool isLevelUp);
    void CloseUIExpReceive();

    // ---- evolving a field-team member through a rewarded ad
    void WatchAdToEvolveAnimal(int idAnimal);
    void ButtonEvolveAnimal(int idAnimal);

    // The level range of every wild spawn point, over all areas.
    void AssignSpawnLevels();

    // ---- battle effects, damage numbers and the element skills (battle/game_manager_effects.cpp)
    engine::ObjectRef hitEffect, criticalEffect, hitSkillEffect;
    std::vector<engine::ObjectRef> listHitEffect, listCriticalEffect, listHitSkillEffect;
    engine::ObjectRef levelUpEffect, evolveEffect, healingSkill;
    engine::ObjectRef hpLossNormalUI, hpLossStronglyUI, hpLossWeaklyUI, hpLossCriticalUI, missUI;
    engine::ObjectRef fireSkill, waterSkill, electricSkill, groundSkill, natureSkill;

    void CreateHitEffect(engine::GameObject& position);
    void CreateCriticalEffect(engine::GameObject& position);
    void CreateHitSkillEffect(engine::GameObject& position);
    void CreateLevelUpEffect(Animal& main);
    void CreateEvolveEffect(Animal& main);
    void CreateHealingEffect(Animal& main);
    void CreateHPLossUI(Animal& animal, int id, int hpLoss);
    engine::Routine HandleHPLossUI(engine::ObjectRef label);
    void CreateElectricSkill(Animal& main, Animal& target);
    void CreateFireSkill(Animal& main, Animal& target);
    void CreateWaterSkill(Animal& main, Animal& target);
    void CreateGroundSkill(Animal& main);
    void CreateNatureSkill(Animal& main);
    void ReflectEffects(engine::Reflector& r);

    // ---- catching (camera/game_manager_catch.cpp)
    engine::Ref<PointSpawnAnimal> pointSpawnAnimalHandle;  // the spawn point of the current catch
    engine::ObjectRef catchObjectHandle;                   // the device of the current throw
    engine::ObjectRef catchObject;                         // template of the catching device
    engine::ObjectRef catchMeUI;                           // template of the label over a catchable monster
    void CreateAnimalEnemyForCatch(int idAnimal, glm::vec3 position, PointSpawnAnimal& pointSpawnAnimal);
    void CatchAnimal();
    void CreateCatchObject(glm::vec3 position, Animal& animal);
    engine::Routine HandleShakeCatchObject();
    void CancelCatchAnimal();
    void BuyCatchAnimalObject();
    void WatchAdToCatchAnimalObject();
    // Back to normal play after a catch or a cancel: the player and the camera leave the catch and
    // the living members of the team show again.
    void ReturnFromCatch();
    void ReflectCatch(engine::Reflector& r);

    // ---- going to the stadium (stadium/game_manager_move_to_stadium.cpp)
    static void BindMoveToStadiumOperations(engine::Operations& ops);
    void MoveToStadium();
    engine::Routine HandleMoveToStadium();

    // ---- the stadium match (stadium/game_manager_stadium_*.cpp)
    static void BindStadiumOperations(engine::Operations& ops);
    std::vector<engine::ObjectRef> listStadium;  // one scenery per area; only the current one shows
    engine::ObjectRef trainerTeam2;              // child IDNPC + 1 is the figure of trainer IDNPC
    engine::ObjectRef listPositonStadiumTeam1;   // seven places on the field for each side
    engine::ObjectRef listPositonStadiumTeam2;
    int maxAnimalInStadium = 0;
    int maxTurn = 0;
    int countTurn = 0;
    bool onceTime1 = true;
    bool onceTimeStartTurn = false;
    bool onceTimeEndTurn = false;
    float timeStadium = 0;
    engine::RoutineHandle turnSignSlide;  // the sign's running slide; a new slide stops it first
    // The stadium's part of the start-up and of every frame.
    void StartStadiumOffline();
    void UpdateStadium();
    engine::Routine HandleStartTurnInStadium();
    engine::Routine HandleEndTurnInStadium();
    void CreateAnimalForBothTeamOffline(int number, int maxAnimal);
    void ShowStadiumResult();
    // The sum of the CP of slots 0 to maxAnimalInStadium - 1 of one side (1 the player's, 2 the trainer's).
    int ReturnTotalCPInStadium(int team) const;
    void SlideTurnSign(glm::vec2 goal);
    engine::Routine HandleSlideTurnSign(glm::vec2 goal);
    void ReflectStadium(engine::Reflector& r);

private:
    // The player at the start-up's place: back from the stadium, or at the area's active checkpoint.
    void PlacePlayerAtCheckpointOrReturn();
    void SetTransitionAlpha(float alpha);
    // A copy of the kind's template for a spawn point, turned and set back as wild monsters stand,
    // on the opposing side and in the point's list; nothing when the kind has no template.
    Animal* PlaceWildAnimal(int idAnimal, glm::vec3 position, PointSpawnAnimal& pointSpawnAnimal);
};

}  // namespace game
