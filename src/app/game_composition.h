// The composition root: everything the game puts into the engine before the first frame. The type
// registry and the bound operations, filled by each subsystem's registrar, come first; then the
// templates and the scenes, built by content/ from the data files under assets/. A scene file's load
// errors (each with its file and object path) go to the log as errors.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

void RegisterGameContent(engine::Engine& engine);

// The scene files RegisterGameContent reads (below assets/), each with the scene it builds; the
// templates' file builds none, it is read once by RegisterGameContent itself.
struct SceneFileUse {
    std::string file;
    std::string scene;
};
std::vector<SceneFileUse> SceneFileUses();

// Points the battle's hooks at the controller of the scene loaded at the time (RegisterGameContent
// does it; a test that runs real fights without the scenes does it itself).
void ConnectBattleHooks(engine::Engine& e);

}  // namespace game
