// The objects and references a playing scene's start-up relies on, checked after its build.
#include "content/playing_scene_check.h"

#include "camera/camera_follow.h"
#include "platform/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "profile/database.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace game {

namespace {

// The behaviour T on the object at path, or null.
template <class T>
T* At(engine::Engine& e, const std::string& path) {
    engine::GameObject* o = e.FindByPath(path);
    return o != nullptr ? o->GetComponent<T>() : nullptr;
}

}  // namespace

std::vector<std::string> CheckPlayingScene(engine::Engine& e, const std::string& scene,
                                           const std::string& file) {
    std::vector<std::string> problems;
    const auto missing = [&](const std::string& what) { problems.push_back(file + ": " + what); };

    GameManager* manager = At<GameManager>(e, scene + "/GameManager");
    if (manager == nullptr) missing(scene + "/GameManager: no object with a GameManager");
    if (At<Database>(e, scene + "/Database") == nullptr)
        missing(scene + "/Database: no object with a Database");
    if (At<Player>(e, scene + "/Player") == nullptr) missing(scene + "/Player: no object with a Player");
    if (manager == nullptr) return problems;

    const auto needs = [&](bool present, const char* field) {
        if (!present) missing(scene + "/GameManager: GameManager." + std::string(field) + " is not set");
    };
    needs(static_cast<bool>(manager->player), "player");
    needs(static_cast<bool>(manager->cameraFollow), "cameraFollow");
    needs(static_cast<bool>(manager->bgTranstation), "bgTranstation");
    if (manager->typeGame == GameManager::TypeGame::Normal) {
        // The open world's start-up shows the purse and the double-reward button at once.
        needs(static_cast<bool>(manager->goldText), "goldText");
        needs(static_cast<bool>(manager->gemText), "gemText");
        needs(static_cast<bool>(manager->buttonX2Claim), "buttonX2Claim");
    }
    return problems;
}

}  // namespace game
