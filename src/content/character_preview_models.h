// The display figures of the character shop's preview: under the rig's "Models", one hidden object
// per character ("Character0".."Character21", in character order) holding that character's figure,
// every part on the preview layer so that only the preview camera draws it. "Models" turns slowly
// (RotateUI about y), like the team panel's preview.
#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

// Fills `models` with the figures of the 22 characters.
void BuildCharacterPreviewModels(engine::Engine& engine, engine::GameObject& models);

}  // namespace game
