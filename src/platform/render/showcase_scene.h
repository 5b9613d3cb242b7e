// A small stylised island that exercises the whole renderer: a faceted terrain over water, trees,
// rocks, houses, a few round monsters with labels hanging over them, and a game-like interface
// (counters, a bar, round buttons, a joystick). The render tests, the frame-time benchmark and the
// look's tuning all use it. Built from the engine's primitives only; deterministic.
#pragma once

namespace engine {

class Engine;
class GameObject;
class Camera;

struct ShowcaseOptions {
    // Roughly how many shadow-casting objects the island holds (trees and rocks make up the rest).
    int objects = 300;
    bool labels = true;     // world-space labels over the monsters
    bool interface = true;  // the screen canvas
};

struct Showcase {
    GameObject* camera = nullptr;
    GameObject* sun = nullptr;
    GameObject* hud = nullptr;
    int shadowCasters = 0;
};

// Creates the island's objects in the engine's current scene.
Showcase BuildShowcase(Engine& engine, const ShowcaseOptions& options = {});

}  // namespace engine
