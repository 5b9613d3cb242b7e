// The water across an island and what keeps the player out of it: invisible walls along both banks of
// every river, channel and lava stream, open only where a bridge crosses; lava's glowing surface; and
// under every bridge a walkway level with its banks, with a wall along each side of the deck.
#pragma once

#include "content/island.h"
#include "platform/json.h"

namespace game {

void BuildWaters(engine::Engine& engine, engine::GameObject& ground, int idArea, const engine::Json& area);

}  // namespace game
