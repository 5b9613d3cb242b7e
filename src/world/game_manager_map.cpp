// The map view and the travel between the areas: the top-down camera that rises above the player,
// its panning buttons and the way back; the area change that stores the chosen area and reloads the
// world behind a fade to black.
#include <string>

#include "camera/camera_follow.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "profile/database.h"
#include "profile/profile_keys.h"
#include "world/game_manager.h"
#include "world/player.h"
#include "world/sound_manager.h"
#include "world/trigger_block.h"

namespace game {

namespace {

// How fast the map camera pans while a button is held (units per second), and how high it rises.
constexpr float kMapPanSpeed = 150.0f;
constexpr float kMapHeight = 250.0f;
// The map view draws the whole island, so its shadows reach much further than the normal view's.
constexpr float kMapShadowDistance = 350.0f;
constexpr float kNormalShadowDistance = 70.0f;

void ShowAllChildren(engine::GameObject* parent) {
    if (parent == nullptr) return;
    for (int i = 0; i < parent->childCount(); ++i) parent->GetChild(i)->SetActive(true);
}

// The main camera and the interface of the normal view, shown or hidden together.
void ShowNormalView(GameManager& gm, bool shown) {
    if (gm.cameraFollow) gm.cameraFollow->gameObject().SetActive(shown);
    if (gm.mainCanvas) gm.mainCanvas->SetActive(shown);
}

}  // namespace

void GameManager::ShowMapPopup() {
    // 1. No fog over the island seen from above; shadows for all of it.
    engine::RenderSettings& render = engine().renderSettings();
    render.fog = false;
    render.shadowDistance = kMapShadowDistance;

    // 2-3. All of the area shows: its scenery blocks, trainer stations and bridges.
    ShowAllChildren(currentArea.get());
    const auto a = static_cast<std::size_t>(Database::Instance->ReturnCurrentIDArea());
    if (engine::GameObject* entry = listNPCAndCheckpointArea[a].get()) {
        for (int s = 0; s < 4 && s < entry->childCount(); ++s) entry->GetChild(s)->SetActive(true);
    }
    ShowAllChildren(listBridgeArea[a].get());

    // 4. The map camera takes over from the main camera and its interface.
    cameraForMap->SetActive(true);
    ShowNormalView(*this, false);

    // 5. Above the player, at the height it had.
    engine::Transform& camera = cameraForMap->transform();
    const glm::vec3 at = player->transform().position();
    camera.SetPosition({at.x, camera.position().y, at.z});

    // 6-7. It rises anew from the ground.
    StopRoutine(c1);
    c1 = StartRoutine(AnimationCameraForMap());
    SoundManager::ClickRight();
}

engine::Routine GameManager::AnimationCameraForMap() {
    engine::Transform& camera = cameraForMap->transform();
    glm::vec3 p = camera.position();
    camera.SetPosition({p.x, 0, p.z});
    const glm::vec3 target{p.x, kMapHeight, p.z};
    const float duration = 1.0f;
    float t = 0;
    // Eased: each step covers the fraction t of what is left, fast at first and slowing down.
    while (t <= duration) {
        const glm::vec3 position = camera.position();
        camera.SetPosition(position + (target - position) * glm::clamp(t / duration, 0.0f, 1.0f));
        t += engine().time().fixedDeltaTime();
        co_await engine::NextFixedStep{};
    }
}

void GameManager::MoveMapXLeftDown() {
    isMoveMapXLeft = true;
    SoundManager::ClickRight();
}
void GameManager::MoveMapXRightDown() {
    isMoveMapXRight = true;
    SoundManager::ClickRight();
}
void GameManager::MoveMapYUpDown() {
    isMoveMapYUp = true;
    SoundManager::ClickRight();
}
void GameManager::MoveMapYDownDown() {
    isMoveMapYDown = true;
    SoundManager::ClickRight();
}
void GameManager::MoveMapXLeftUp() {
    isMoveMapXLeft = false;
}
void GameManager::MoveMapXRightUp() {
    isMoveMapXRight = false;
}
void GameManager::MoveMapYUpUp() {
    isMoveMapYUp = false;
}
void GameManager::MoveMapYDownUp() {
    isMoveMapYDown = false;
}

void GameManager::MoveMap(float deltaTime) {
    if (!cameraForMap) return;
    // Unbounded. Each held button counts once per axis, so two opposite ones cancel out exactly
    // (adding and taking away the same step would drift by rounding).
    const int x = (isMoveMapXRight ? 1 : 0) - (isMoveMapXLeft ? 1 : 0);
    const int z = (isMoveMapYUp ? 1 : 0) - (isMoveMapYDown ? 1 : 0);
    if (x == 0 && z == 0) return;
    engine::Transform& camera = cameraForMap->transform();
    const float step = kMapPanSpeed * deltaTime;
    camera.SetPosition(camera.position() +
                       glm::vec3(static_cast<float>(x) * step, 0, static_cast<float>(z) * step));
}

void GameManager::CloseMapPopup() {
    // 1. Back to the main camera and its interface.
    cameraForMap->SetActive(false);
    ShowNormalView(*this, true);
    // 2. The blocks, trainers and bridges the player's place calls for; before the player has
    // entered any block volume the whole area stays shown, as it was.
    if (triggerBlock) triggerBlock->ShowBlocksOpen();
    // 3.
    engine().renderSettings().shadowDistance = kNormalShadowDistance;
}

void GameManager::MoveToArea(int idArea) {
    ChangeArea(idArea);
    SoundManager::ClickRight();
}

void GameManager::ChangeArea(int idArea) {
    Database& db = *Database::Instance;
    // 1. Keeps the respawn from running while the world reloads.
    isChangingArea = true;
    // 2. Every area starts again from its first checkpoint.
    for (int i = 0; i < Database::kAreaCount; ++i) {
        for (int k = 0; k < Database::kCheckpointCount; ++k)
            db.SetCheckpoint(i, k, std::string(k == 0 ? keys::kFlagOn : keys::kFlagOff));
    }
    // 3-5.
    db.SetCurrentIDArea(idArea);
    StartRoutine(HandleTranstationEndScene(1));
    StartRoutine(HandleChangeArea());
    SoundManager::ClickRight();
}

engine::Routine GameManager::HandleChangeArea() {
    // 1. The player stands still; the map view, if open, gives way to the normal view.
    player->isStop = true;
    cameraForMap->SetActive(false);
    ShowNormalView(*this, true);
    // 2. Once the screen is black the world reloads with the new area.
    while (!isDoneTranstationEndScene) co_await engine::NextFrame{};
    engine().LoadScene("Gameplay");
}

}  // namespace game
