// The areas' checkpoints: which one is active, and putting the player back at it (or where the
// stadium was entered); closing the area panel and the online mode's notice.
#include <cmath>
#include <string>

#include "battle/animal.h"
#include "camera/camera_follow.h"
#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/reflect.h"
#include "profile/database.h"
#include "profile/profile_keys.h"
#include "ui/notification_text.h"
#include "world/game_manager.h"
#include "world/player.h"
#include "world/sound_manager.h"
#include "world/trigger_block.h"

namespace game {

void GameManager::UpdateCheckpointInMap(int idArea) {
    if (idArea < 0 || idArea >= static_cast<int>(listNPCAndCheckpointArea.size())) {
        engine().log().Error("GameManager: no area " + std::to_string(idArea) +
                             " to show the checkpoints of");
        return;
    }
    engine::GameObject& entry = *listNPCAndCheckpointArea[static_cast<std::size_t>(idArea)];
    for (int k = 0; k < 4; ++k) {
        entry.GetChild(k + 5)->GetChild(1)->SetActive(Database::Instance->ReturnCheckpoint(idArea, k) ==
                                                      "OK");
    }
}

void GameManager::TeleportToCheckpointOrNPC() {
    const glm::vec3 before = player->transform().position();
    PlacePlayerAtCheckpointOrReturn();
    // The camera is carried as far as the player: it stays at its place behind the player instead
    // of being left where the player was, far off screen (and the follow offset, taken at the start
    // of a scene, stays the one the scene placed).
    if (cameraFollow) {
        engine::Transform& camera = cameraFollow->transform();
        camera.SetPosition(camera.position() + player->transform().position() - before);
    }
}

void GameManager::PlacePlayerAtCheckpointOrReturn() {
    const int a = Database::Instance->ReturnCurrentIDArea();
    engine::PreferenceStore& store = engine().prefs();
    engine::Transform& body = player->transform();
    const glm::quat facingBack = engine::EulerToQuat({0, 180, 0});

    if (!store.ReadText(keys::kIsInStadium).empty()) {
        store.WriteText(keys::kIsInStadium, keys::kFlagOff);
        const glm::vec3 left{store.ReadFloat(keys::kCharPosX), store.ReadFloat(keys::kCharPosY),
                             store.ReadFloat(keys::kCharPosZ)};
        if (std::isfinite(left.x) && std::isfinite(left.y) && std::isfinite(left.z)) {
            // Back from the stadium: two units short of where the player left, facing back.
            body.SetPosition(left - glm::vec3(0, 0, 2));
            body.SetRotation(facingBack);
            return;
        }
        // A damaged position would put the player nowhere: the active checkpoint takes them in.
        engine().log().Warning(
            "Profile: the position kept for the return from the stadium is not a "
            "number; the player starts at the checkpoint");
    }
    // Every active checkpoint is visited in turn, so with several the highest id wins.
    engine::GameObject& entry = *listNPCAndCheckpointArea[static_cast<std::size_t>(a)];
    for (int k = 0; k < 4; ++k) {
        if (Database::Instance->ReturnCheckpoint(a, k) == "OK") {
            body.SetPosition(entry.GetChild(k + 5)->transform().position() + glm::vec3(0, 0, -1));
            body.SetRotation(facingBack);
        }
    }
}

void GameManager::CloseAreaPopup() {
    // Only the boat's panel hands the player back: the camera, the team and, a little later, the
    // boat's volume return. A panel opened from the map closes without more.
    if (!player || !player->isFaceToBoat) return;
    player->isFaceToBoat = false;
    if (cameraFollow) cameraFollow->isCatch = false;
    for (const auto& member : myAnimals) {
        if (member && !member->isDeath) member->gameObject().SetActive(true);
    }
    if (triggerBoat) StartRoutine(HandleTriggerBoatAticve(triggerBoat));
}

engine::Routine GameManager::HandleTriggerBoatAticve(engine::ObjectRef boat) {
    co_await engine::Seconds{3.0f};
    if (boat) boat->SetActive(true);
}

void GameManager::ShowComingSoonPopup() {
    if (notificationText) {
        if (auto* notice = notificationText->GetComponent<NotificationText>()) {
            notice->SetTitleText("ONLINE MODE");
            notice->SetContentText("COMING SOON!");
        }
        notificationText->SetActive(true);
    }
    SoundManager::ClickRight();
}

void GameManager::ReflectAreas(engine::Reflector& r) {
    r.Field("bgSelectedArea", bgSelectedArea);
    r.Field("bgNormalArea", bgNormalArea);
    r.Field("triggerBlock", triggerBlock);
    r.Field("triggerBoat", triggerBoat);
    r.Field("isMoveMapXLeft", isMoveMapXLeft);
    r.Field("isMoveMapXRight", isMoveMapXRight);
    r.Field("isMoveMapYUp", isMoveMapYUp);
    r.Field("isMoveMapYDown", isMoveMapYDown);
}

}  // namespace game
