/*
 * Adds elapsed time times speed to one Euler angle per update, so the turning rate does not depend
 * on the frame rate.
 */
#include "ui/rotate_ui.h"

#include "platform/engine.h"

namespace game {

void RotateUI::Update() {
    // Leaves before the rotation is rewritten.
    if (type == Type::x) return;
    engine::Transform& myTransform = transform();
    glm::vec3 euler = myTransform.eulerAngles();
    const float turn = engine().time().deltaTime() * speed;
    if (type == Type::z) {
        euler.z += turn;
    } else {
        euler.y += turn;
    }
    myTransform.SetEulerAngles(euler);
}

void RotateUI::Reflect(engine::Reflector& r) {
    r.Field("type", type);
    r.Field("speed", speed);
}

}  // namespace game
