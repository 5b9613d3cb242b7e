// The monster templates: one per kind, a small creature of simple shapes in its element's colours
// with everything a monster needs to fight: the floating panel, the hit anchors "PositionHit" and
// "PositionCrit", a path-finding agent, a body, a sphere collider, the monsters' animation
// controller and the Animal behaviour with its panel references set.
//
// Panel ("Canvas" child 0), by position: 0 hit-point bar (child 1 its label), 1 skill bar, 2 level
// box (child 1 its label), 3 three evolution stars (child 0 of each its filled mark), 4 name box
// (child 0 its label), 5 five element icons, 6 stat box (ATK, CTR, SPD boxes, child 1 of each its
// label), 7 the element's badge; then "ListRune" (HP, ATK, CTR, SPD slots; child 1 of a slot its badge,
// whose children 1 and 2 are the rune level and value labels), "NewSign" and "PositionHP".
#pragma once

#include <string>
#include <vector>

#include "platform/handle.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

struct MonsterKinds;

// The template of kind `idAnimal` named `nameAnimal`, of element `idElement` (Animal.TypeElement).
engine::GameObject& BuildMonsterTemplate(engine::Engine& engine, int idAnimal, const std::string& nameAnimal,
                                         int idElement);

// One template per kind, in kind order.
std::vector<engine::ObjectRef> BuildMonsterTemplates(engine::Engine& engine, const MonsterKinds& kinds);

}  // namespace game
