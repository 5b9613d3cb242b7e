#include "content/pet_preview_models.h"

#include <string>

#include "platform/engine.h"
#include "platform/object.h"
#include "ui/id_animal_ui.h"
#include "ui/rotate_ui.h"

namespace game {

namespace {

// Degrees per second: a whole turn in twelve seconds.
constexpr float kTurnSpeed = 30.0f;

// Layers are per object: a copied model is moved onto the preview layer part by part.
void SetLayerOfTree(engine::GameObject& o, int layer) {
    o.SetLayer(layer);
    for (int i = 0; i < o.childCount(); ++i) SetLayerOfTree(*o.GetChild(i), layer);
}

}  // namespace

void BuildPetPreviewModels(engine::Engine& e, engine::GameObject& models,
                           const std::vector<engine::ObjectRef>& kindTemplates) {
    // The shown model turns slowly about the upright axis. Set here: a scene file's "type" names the
    // component, so it cannot also give RotateUI's own type.
    auto* turn = models.GetComponent<RotateUI>();
    if (turn == nullptr) turn = &models.AddComponent<RotateUI>();
    turn->type = RotateUI::Type::y;
    turn->speed = kTurnSpeed;
    for (std::size_t id = 0; id < kindTemplates.size(); ++id) {
        const engine::GameObject* kind = kindTemplates[id].get();
        const engine::GameObject* model = kind != nullptr ? kind->Find("Model") : nullptr;
        if (model == nullptr) continue;
        // Hidden before the copy goes in, so that the copy wakes only when the panel shows it.
        engine::GameObject& holder = e.CreateObject("Animal" + std::to_string(id), &models);
        holder.SetActive(false);
        engine::GameObject& copy = e.Instantiate(*model, &holder);
        copy.SetName("Model");
        copy.transform().localPosition = glm::vec3(0.0f);
        SetLayerOfTree(holder, kPreviewLayer);
        auto& tag = holder.AddComponent<IDAnimalUI>();
        tag.idAnimal = static_cast<int>(id);
        tag.evolveObject1 = copy.Find("Evolve1");
        tag.evolveObject2 = copy.Find("Evolve2");
    }
}

}  // namespace game
