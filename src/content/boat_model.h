// The boat that carries the player to the next island, moored at its pier.
#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

// Builds the pier and the boat under `boat`, whose origin is the landward end of the pier's axis and
// whose forward (+z) points out to sea.
void BuildBoatModel(engine::Engine& engine, engine::GameObject& boat);

}  // namespace game
