// The icons on the HUD's buttons, painted by the game itself: white shapes with a dark edge that
// read on any button colour and say what the button opens: "icon_team" (a paw), "icon_characters"
// (a person), "icon_shop" (a bag), "icon_map" (a folded map with a pin), "icon_settings" (a gear)
// and "icon_online" (a trophy, for the stadium).
#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

// Registers every icon above with the engine's sprites.
void RegisterHudIcons(engine::Engine& engine);

// The names RegisterHudIcons registers.
const std::vector<std::string>& HudIconNames();

}  // namespace game
