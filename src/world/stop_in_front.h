// What a trainer station and a boat do to the player who walks into them: it turns to face them, its
// team goes out of sight and the camera closes up. The player's own stop flag is the caller's.
#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class GameManager;
class Player;

void StopInFront(GameManager& gm, Player& player, const engine::GameObject& facing);

}  // namespace game
