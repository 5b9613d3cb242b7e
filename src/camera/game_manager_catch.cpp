// The game controller's part in catching: the catchable monster of a spawn point, the throw of a
// catching device with its shake sequence, giving up a catch, and buying devices with gems or for
// watching an ad.
#include <string>

#include "ads/reward_ad_request.h"
#include "battle/animal.h"
#include "battle/point_spawn_animal.h"
#include "camera/camera_follow.h"
#include "camera/catch_object.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/preference_store.h"
#include "platform/transform.h"
#include "profile/checked_values.h"
#include "profile/database.h"
#include "profile/profile_keys.h"
#include "ui/notice_texts.h"
#include "ui/popup_catch_animal.h"
#include "ui/popup_ui.h"
#include "world/game_manager.h"
#include "world/player.h"
#include "world/sound_manager.h"

namespace game {

namespace {

constexpr float kThrowHeight = 1.5f;
constexpr float kBeforeShakes = 2.0f;
constexpr int kShakes = 3;
constexpr float kBetweenShakes = 1.5f;
// The reward selector of a rewarded ad that grants one device.
constexpr int kRewardCatchObject = 1;

}  // namespace

void GameManager::CreateAnimalEnemyForCatch(int idAnimal, glm::vec3 position,
                                            PointSpawnAnimal& pointSpawnAnimal) {
    // 1-3. Placed like the wild monsters, but one that neither moves nor fights.
    Animal* animal = PlaceWildAnimal(idAnimal, position, pointSpawnAnimal);
    if (animal == nullptr) return;
    animal->status = Animal::Status::Catch;
    engine::GameObject& instance = animal->gameObject();
    // 4. Its panel shows the catch label in place of the bars.
    if (engine::GameObject* canvas = instance.Find("Canvas"); canvas != nullptr && canvas->childCount() > 0) {
        engine::GameObject& panel = *canvas->GetChild(0);
        for (int i = 0; i < panel.childCount(); ++i) panel.GetChild(i)->SetActive(false);
        if (catchMeUI) engine().Instantiate(*catchMeUI, &panel);
    }
    // 5. It grows in like every new monster.
    StartRoutine(AnimationSpawn(&instance));
}

void GameManager::CatchAnimal() {
    Animal* animal = player ? player->animalCatch.get() : nullptr;
    if (animal != nullptr) {
        const glm::vec3 at = animal->transform().position();
        CreateCatchObject({at.x, kThrowHeight, at.z}, *animal);
    }
    if (catchAnimalPopup) {
        if (auto* popup = catchAnimalPopup->GetComponent<PopupUI>()) popup->ClosePopup();
    }
    SoundManager::ClickRight();
}

void GameManager::CreateCatchObject(glm::vec3 position, Animal& animal) {
    if (!catchObject) return;
    // 1. The device, with the template's own turn.
    engine::GameObject& device =
        engine().Instantiate(*catchObject, position, catchObject->transform().rotation());
    catchObjectHandle = &device;
    SoundManager::Jump();
    if (auto* thrown = device.GetComponent<CatchObject>()) thrown->animalCatch = &animal.gameObject();
    // 2. The shakes wait for the device to reach the monster.
    StartRoutine(HandleShakeCatchObject());
    // 3-4. The catch is recorded now, before any animation, so that it survives the game stopping.
    Database& db = *Database::Instance;
    db.SetIsCatchedAnimal(animal.idAnimal, "OK");
    db.SetNumberCatchObject(db.ReturnNumberCatchObject() - 1);
    // 5. The read-outs, with the area's caught-kinds counter.
    UpdateGoldGemMissionUI();
}

engine::Routine GameManager::HandleShakeCatchObject() {
    engine::ObjectRef device = catchObjectHandle;
    engine::Ref<CatchObject> thrown = device ? device->GetComponent<CatchObject>() : nullptr;
    // The name is taken now: the caught monster goes when the device finishes.
    std::string nameCaught;
    if (thrown && thrown->animalCatch) {
        if (auto* caught = thrown->animalCatch->GetComponent<Animal>()) nameCaught = caught->nameAnimal;
    }
    while (thrown && !thrown->isStartShake) co_await engine::NextFrame{};
    if (!thrown) co_return;
    co_await engine::Seconds{kBeforeShakes};
    for (int i = 0; i < kShakes; ++i) {
        if (!thrown) co_return;
        if (auto* animator = thrown->gameObject().GetComponent<engine::Animator>())
            animator->SetBool("Shake", true);
        SoundManager::Shake();
        co_await engine::Seconds{kBetweenShakes};
    }
    if (!thrown) co_return;
    thrown->Finish();
    ShowNotice(CatchNotice(nameCaught));
    if (pointSpawnAnimalHandle) pointSpawnAnimalHandle->isCancelCatch = true;
}

void GameManager::ReturnFromCatch() {
    if (player) player->isCatch = false;
    if (cameraFollow) cameraFollow->isCatch = false;
    // The fallen stay out of sight until the team is healed.
    for (const engine::Ref<Animal>& member : myAnimals) {
        if (member && !member->isDeath) member->gameObject().SetActive(true);
    }
}

void GameManager::CancelCatchAnimal() {
    engine::ObjectRef monster = player && player->animalCatch ? &player->animalCatch->gameObject() : nullptr;
    ReturnFromCatch();
    if (monster) engine().Destroy(*monster);
    if (pointSpawnAnimalHandle) pointSpawnAnimalHandle->isCancelCatch = true;
}

void GameManager::BuyCatchAnimalObject() {
    Database& db = *Database::Instance;
    if (isForAdReward) {
        // The reward of a watched ad: free.
        db.SetNumberCatchObject(SaturatingAdd(db.ReturnNumberCatchObject(), 1));
    } else if (db.ReturnGem() < PopupCatchAnimal::kPrice) {
        isForAdReward = false;
        return;
    } else {
        db.SetNumberCatchObject(SaturatingAdd(db.ReturnNumberCatchObject(), 1));
        CreateGemReceiveElement(-PopupCatchAnimal::kPrice);
    }
    if (catchAnimalPopup) {
        if (auto* panel = catchAnimalPopup->GetComponent<PopupCatchAnimal>()) panel->UpdateUI();
    }
    SoundManager::ClickRight();
    isForAdReward = false;
}

void GameManager::WatchAdToCatchAnimalObject() {
    isForAdReward = true;
    engine().prefs().WriteInt(keys::kVideoAdRewarded, kRewardCatchObject);
    ShowRewardAdNormal();
    SoundManager::ClickRight();
}

void GameManager::ReflectCatch(engine::Reflector& r) {
    r.Field("pointSpawnAnimalHandle", pointSpawnAnimalHandle);
    r.Field("catchObjectHandle", catchObjectHandle);
    r.Field("catchObject", catchObject);
    r.Field("catchMeUI", catchMeUI);
}

void GameManager::BindCatchOperations(engine::Operations& ops) {
    ops.Bind("GameManager.CatchAnimal", &GameManager::CatchAnimal);
    ops.Bind("GameManager.CancelCatchAnimal", &GameManager::CancelCatchAnimal);
    ops.Bind("GameManager.BuyCatchAnimalObject", &GameManager::BuyCatchAnimalObject);
    ops.Bind("GameManager.WatchAdToCatchAnimalObject", &GameManager::WatchAdToCatchAnimalObject);
}

}  // namespace game
