// The pictures the panels show, painted by the game itself: a small view of every island
// ("area0".."area5"), the area buttons' backgrounds ("area_bg_selected", "area_bg_normal"), the
// padlock ("lock"), one icon per rune ("rune_hp", "rune_atk", "rune_ctr", "rune_spd": a heart, a
// sword, a target and a wing, told apart by their shapes alone) and the rating stars ("star_on",
// "star_off").
#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

// Registers every picture above with the engine's sprites.
void RegisterPanelPictures(engine::Engine& engine);

// The names RegisterPanelPictures registers.
const std::vector<std::string>& PanelPictureNames();

}  // namespace game
