#include "ui/face_camera.h"

#include "camera/camera_follow.h"
#include "platform/engine.h"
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
    // Looking at the camera's mirror image through the label turns the label's front away from the
    // camera, so that its readable side faces it.
    localTrans.LookAt(2.0f * localTrans.position() - mLookAt.position());
    const glm::vec3 euler = localTrans.localEulerAngles();
    localTrans.SetLocalEulerAngles({0.0f, euler.y, euler.z});
}

void FaceCamera::Reflect(engine::Reflector& r) {
    r.Field("goHandle", goHandle);
}

}  // namespace game
