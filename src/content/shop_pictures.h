// The pictures of the gold shop, painted by the game itself: a gold coin ("coin"), a faceted blue
// gem ("gem"), five piles of coins that grow with the pack ("coins0".."coins4", smallest first) and
// the HUD icon of the more-games panel ("icon_more_games", four tiles).
#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

// Registers every picture above with the engine's sprites.
void RegisterShopPictures(engine::Engine& engine);

// The names RegisterShopPictures registers.
const std::vector<std::string>& ShopPictureNames();

}  // namespace game
