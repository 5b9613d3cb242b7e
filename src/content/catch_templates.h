// The templates of catching: the catching device thrown at a catchable monster (template
// "CatchObject") and the label hung over a catchable monster (template "CatchMeUI"). Scenes refer to
// them as "@CatchObject" and "@CatchMeUI".
#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

struct CatchTemplates {
    engine::GameObject* catchObject = nullptr;
    engine::GameObject* catchMeUI = nullptr;
};

// Builds both templates, held outside every scene.
CatchTemplates BuildCatchTemplates(engine::Engine& engine);

}  // namespace game
