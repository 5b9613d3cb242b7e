#include "ui/face_camera.h"

#include "camera/camera_follow.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "world/game_manager.h"

namespace game {

void FaceCamera::Start() {
    // The follow camera is the controller's camera object; a scene without a controller (a tiny
    // test scene, a showcase) has its camera under the usual name.
    if (GameManager::Instance != nullptr && GameManager::Instance->cameraFollow) {
        goHandle = engine::ObjectRef(&GameManager::Instance->cameraFollow->gameObject());
    } else {
        goHandle = engine::ObjectRef(engine().FindObjectByName("Main Camera"));
    }
}

void FaceCamera::LateUpdate() {
    if (!goHandle || !goHandle->activeInHierarchy()) return;
    engine::Transform& localTrans = transform();
    const engine::Transform& mLookAt = goHandle->transform();
    const glm::vec3 position = localTrans.position();
    const glm::vec3 camera = mLookAt.position();
    const engine::GameObject* parent = gameObject().parent();
    const glm::quat parentRotation =
        parent != nullptr ? parent->transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // A label and a camera standing as they stood, under a parent turned as it was: the same turn
    // again (a crowd's standing monsters have dozens of labels). A label on the camera's spot keeps
    // whatever turn it has, so it is worked out afresh.
    const glm::vec3 mirror = 2.0f * position - camera;
    const glm::vec3 away = mirror - position;
    if (last_ && glm::dot(away, away) >= 1e-12f && last_->position == position && last_->camera == camera &&
        last_->parent == parentRotation && last_->result == localTrans.localRotation) {
        return;
    }
    // Looking at the camera's mirror image through the label turns the label's front away from the
    // camera, so that its readable side faces it.
    localTrans.LookAt(mirror);
    const glm::vec3 euler = localTrans.localEulerAngles();
    localTrans.SetLocalEulerAngles({0.0f, euler.y, euler.z});
    last_ = Turned{position, camera, parentRotation, localTrans.localRotation};
}

void FaceCamera::Reflect(engine::Reflector& r) {
    r.Field("goHandle", goHandle);
}

}  // namespace game
