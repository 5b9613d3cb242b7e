// The display models of the team panel's preview: under the rig's "Models", one hidden object per
// kind ("Animal0".."Animal59", in kind order) carrying IDAnimalUI and a copy of the kind template's
// model, every part on the preview layer so that only the preview camera draws it. "Models" turns
// slowly (RotateUI about y).
#pragma once

#include <vector>

#include "platform/handle.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

// The layer the preview rig, its models and its camera's mask are on.
inline constexpr int kPreviewLayer = 8;

// Fills `models` from the kind templates (Animal templates with a "Model" child), in kind order.
void BuildPetPreviewModels(engine::Engine& engine, engine::GameObject& models,
                           const std::vector<engine::ObjectRef>& kindTemplates);

}  // namespace game
