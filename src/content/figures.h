// The people of the islands, made of simple shapes: the 22 characters a player can walk as and the
// 24 trainers. Each figure's limbs are children named "LegL", "LegR", "ArmL" and "ArmR" so that the
// walking motion can swing them.
#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

// A character figure in style `id` (0..21): its own colours, hat and build.
engine::GameObject& BuildCharacterFigure(engine::Engine& engine, engine::GameObject& parent, int id);

// A trainer figure for trainer `idNPC` (0..23).
engine::GameObject& BuildTrainerFigure(engine::Engine& engine, engine::GameObject& parent, int idNPC);

}  // namespace game
