// The catching device: a red orb with a white band and a white button, on an animator that throws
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

glm::vec4 Rgb(int r, int g, int b, float a = 1.0f) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

GameObject& Part(engine::Engine& e, GameObject& parent, const std::string& name, MeshShape shape,
                 glm::vec3 at, glm::vec3 size, glm::vec4 color, glm::vec3 euler = glm::vec3(0)) {
    GameObject& o = e.CreateObject(name, &parent);
    o.transform().localPosition = at;
    o.transform().SetLocalEulerAngles(euler);
    auto& mr = o.AddComponent<engine::MeshRenderer>();
    mr.shape = shape;
    mr.size = size;
    mr.color = color;
    mr.segments = 20;
    mr.castShadows = color.a >= 1.0f;  // a fading flash throws no shadow
    return o;
}

const glm::vec4 kShell = Rgb(226, 52, 60);
const glm::vec4 kBand = Rgb(246, 244, 238);
const glm::vec4 kRim = Rgb(40, 40, 48);

// The orb, 0.8 across, its button facing +z.
void BuildModel(engine::Engine& e, GameObject& device) {
    GameObject& model = e.CreateObject("Model", &device);
    Part(e, model, "Shell", MeshShape::Sphere, {0, 0, 0}, glm::vec3(0.8f), kShell);
    Part(e, model, "Band", MeshShape::Cylinder, {0, 0, 0}, {0.82f, 0.12f, 0.82f}, kBand);
    Part(e, model, "Rim", MeshShape::Cylinder, {0, 0, 0.36f}, {0.3f, 0.1f, 0.3f}, kRim, {90, 0, 0});
    Part(e, model, "Button", MeshShape::Cylinder, {0, 0, 0.41f}, {0.2f, 0.06f, 0.2f}, kBand, {90, 0, 0});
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
    GameObject& tag = Ui(e, nullptr, "CatchMeUI", {0, 10}, {360, 96});
    auto& back = tag.AddComponent<engine::Image>();
    back.sprite = "rounded";
    back.color = Rgb(236, 64, 72);
    back.raycastTarget = false;
    GameObject& label = Ui(e, &tag, "Label", {0, 0}, {360, 96});
    auto& text = label.AddComponent<engine::Text>();
    text.text = "CATCH ME!";
    text.fontSize = 60;
    text.bold = true;
    text.color = Rgb(255, 255, 255);
    // A small pointer under the tag, toward the monster.
    GameObject& pointer = Ui(e, &tag, "Pointer", {0, -66}, {44, 36});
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
