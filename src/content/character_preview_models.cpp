/*
 * Gives a preview rig one inactive holder per character with the built figure inside, and puts the
 * turning on their shared parent, so a holder that gets switched on turns without a component of
 * its own.
 */
#include "content/character_preview_models.h"

#include <string>

#include "content/figures.h"
#include "content/pet_preview_models.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "ui/rotate_ui.h"

namespace game {

namespace {

constexpr int kCharacterCount = 22;
// Degrees per second: a whole turn in twelve seconds.
constexpr float kTurnSpeed = 30.0f;

void SetLayerOfTree(engine::GameObject& o, int layer) {
    o.SetLayer(layer);
    for (int i = 0; i < o.childCount(); ++i) SetLayerOfTree(*o.GetChild(i), layer);
}

}  // namespace

void BuildCharacterPreviewModels(engine::Engine& e, engine::GameObject& models) {
    auto* turn = models.GetComponent<RotateUI>();
    // A RotateUI already on the object is reused, so two of them never turn it at once.
    if (turn == nullptr) turn = &models.AddComponent<RotateUI>();
    turn->type = RotateUI::Type::y;
    turn->speed = kTurnSpeed;
    for (int id = 0; id < kCharacterCount; ++id) {
        engine::GameObject& holder = e.CreateObject("Character" + std::to_string(id), &models);
        holder.SetActive(false);
        BuildCharacterFigure(e, holder, id);
        // This has to follow the figure's build: the walk down the tree only reaches children that
        // exist by then.
        SetLayerOfTree(holder, kPreviewLayer);
    }
}

}  // namespace game
