// What the desktop game's offline ad network shows and how long it takes: tips about the game and
// portraits of its monsters, from assets/ads/offline_ad_cards.json (a card naming a "kind" shows that
// monster's portrait).
#pragma once

#include <optional>
#include <string>

#include "platform/ads/offline_ad_network.h"

namespace game {

// On a damaged file returns nothing and says what is wrong in *error.
std::optional<engine::OfflineAdOptions> LoadOfflineAdOptions(std::string* error);

}  // namespace game
