// The people of the islands, made of simple shapes: the 22 characters a player can walk as and the
// 24 trainers. Each figure's limbs are children named "LegL", "LegR", "ArmL" and "ArmR" so that the
// walking motion can swing them.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

// The colours of a figure and its hat (0 cap, 1 pointed hat, 2 top hat, 3 beanie, 4 straw hat,
// 5 bare head and a backpack), for the pictures that show the same person.
struct FigureLook {
    glm::vec4 shirt, trousers, skin, hair, hat;
    int hatStyle;
};

// A character figure in style `id` (0..21): its own colours, hat and build.
engine::GameObject& BuildCharacterFigure(engine::Engine& engine, engine::GameObject& parent, int id);

// A trainer figure for trainer `idNPC` (0..23).
engine::GameObject& BuildTrainerFigure(engine::Engine& engine, engine::GameObject& parent, int idNPC);
// How trainer `idNPC` (0..23) looks.
FigureLook TrainerFigureLook(int idNPC);

}  // namespace game
