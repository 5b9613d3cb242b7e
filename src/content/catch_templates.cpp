// The catching device: a teal capsule with gold bands and a knob, on an animator that throws
// it and shakes it; beside its model the two flashes it shows when it draws the monster in and when
// the catch is done. The catch label: a bright tag reading "CATCH ME!" for a monster's floating panel.
#include "content/catch_templates.h"

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "camera/catch_flash.h"
#include "camera/catch_object.h"
#include "camera/catch_object_motion.h"
#include "content/animator_controllers.h"
#include "content/model_parts.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {

namespace {

using engine::GameObject;
using engine::MeshShape;

GameObject& Part(engine::Engine& e, GameObject& parent, const std::string& name, MeshShape shape,
                 glm::vec3 at, glm::vec3 size, glm::vec4 color, glm::vec3 euler = glm::vec3(0)) {
    auto& mr = MeshPart(e, parent, name, shape, at, size, color);
    GameObject& o = mr.gameObject();
    o.transform().SetLocalEulerAngles(euler);
    mr.segments = 20;
    mr.castShadows = color.a >= 1.0f;  // a fading flash throws no shadow
    return o;
}

const glm::vec4 kBody = Rgb(34, 158, 150);    // deep teal
const glm::vec4 kTrim = Rgb(246, 196, 64);    // gold
const glm::vec4 kGlass = Rgb(190, 250, 236);  // the pale window the monster goes into

// An upright capsule, 0.5 across and 0.9 high: a teal body with gold bands and a gold knob on top,
// and a pale window facing +z.
void BuildModel(engine::Engine& e, GameObject& device) {
    GameObject& model = e.CreateObject("Model", &device);
    Part(e, model, "Body", MeshShape::Capsule, {0, 0, 0}, {0.5f, 0.9f, 0.5f}, kBody);
    Part(e, model, "BandLow", MeshShape::Cylinder, {0, -0.12f, 0}, {0.54f, 0.07f, 0.54f}, kTrim);
    Part(e, model, "BandHigh", MeshShape::Cylinder, {0, 0.16f, 0}, {0.54f, 0.07f, 0.54f}, kTrim);
    Part(e, model, "Window", MeshShape::Box, {0, 0.02f, 0.23f}, {0.22f, 0.2f, 0.06f}, kGlass);
    Part(e, model, "Knob", MeshShape::Sphere, {0, 0.5f, 0}, glm::vec3(0.16f), kTrim);
}

// A flash: a glowing ball in a flat ring, both fading as they swell.
GameObject& BuildFlash(engine::Engine& e, GameObject& device, const char* name, glm::vec4 color,
                       float duration, float toScale) {
    GameObject& flash = e.CreateObject(name, &device);
    Part(e, flash, "Glow", MeshShape::Sphere, {0, 0, 0}, glm::vec3(1.0f), glm::vec4(glm::vec3(color), 0.55f));
    Part(e, flash, "Ring", MeshShape::Cylinder, {0, 0, 0}, {1.6f, 0.04f, 1.6f},
         glm::vec4(glm::vec3(color), 0.8f));
    auto& pulse = flash.AddComponent<CatchFlash>();
    pulse.duration = duration;
    pulse.toScale = toScale;
    flash.SetActive(false);
    return flash;
}

GameObject& BuildCatchObject(engine::Engine& e) {
    GameObject& device = e.CreateTemplate("CatchObject");
    device.AddComponent<engine::Animator>().SetController(CatchObjectAnimatorController());
    auto& thrown = device.AddComponent<CatchObject>();
    auto& motion = device.AddComponent<CatchObjectMotion>();
    BuildModel(e, device);
    motion.model = device.Find("Model");
    thrown.effectCatch = &BuildFlash(e, device, "EffectCatch", Rgb(255, 250, 200), 0.6f, 2.2f);
    GameObject& finish = BuildFlash(e, device, "EffectFinish", Rgb(255, 214, 70), 1.0f, 3.0f);
    // The finish also throws out a ring of sparks.
    for (int k = 0; k < 8; ++k) {
        const float a = glm::radians(45.0f * static_cast<float>(k));
        Part(e, finish, "Spark" + std::to_string(k), MeshShape::Box,
             {0.9f * std::sin(a), 0.15f, 0.9f * std::cos(a)}, glm::vec3(0.14f), Rgb(255, 240, 150, 0.9f),
             {45, 45.0f * static_cast<float>(k), 0});
    }
    thrown.effectFinish = &finish;
    return device;
}

GameObject& Ui(engine::Engine& e, GameObject* parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
    GameObject& o = parent != nullptr ? e.CreateObject(name, parent) : e.CreateTemplate(name);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return o;
}

// Sits in the middle of a monster's floating panel (400 by 200), in place of its bars.
GameObject& BuildCatchMeUI(engine::Engine& e) {
    GameObject& tag = Ui(e, nullptr, "CatchMeUI", {0, 10}, {380, 90});
    auto& back = tag.AddComponent<engine::Image>();
    back.sprite = "rounded";
    back.color = Rgb(236, 64, 72);
    back.raycastTarget = false;
    GameObject& label = Ui(e, &tag, "Label", {0, 0}, {380, 90});
    auto& text = label.AddComponent<engine::Text>();
    text.text = "CATCH ME!";
    text.fontSize = 46;
    text.bold = true;
    text.color = Rgb(255, 255, 255);
    // A small pointer under the tag, toward the monster.
    GameObject& pointer = Ui(e, &tag, "Pointer", {0, -62}, {40, 34});
    auto& arrow = pointer.AddComponent<engine::Image>();
    arrow.sprite = "circle";
    arrow.color = Rgb(236, 64, 72);
    arrow.raycastTarget = false;
    return tag;
}

}  // namespace

CatchTemplates BuildCatchTemplates(engine::Engine& e) {
    CatchTemplates out;
    out.catchObject = &BuildCatchObject(e);
    out.catchMeUI = &BuildCatchMeUI(e);
    return out;
}

}  // namespace game
