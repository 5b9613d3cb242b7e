// The monster templates of the 60 kinds, built from simple shapes, and their avatar pictures.
//
// A template's body speaks its element at a glance: colour, shape language and a glyph on the head
// that reads without colour (a flame for Fire, a drop for Water, a leaf for Nature, a zig-zag bolt
// for Electric, a stone for Ground). Each template carries what a monster in the field needs: an
// Animal, a navigation agent, a rigid body, a sphere collider, the animator, the floating panel
// "Canvas" and the anchors "PositionHit" and "PositionCrit".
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

// Builds one template per kind, in kind order, held outside every scene.
// One kind's template, with its element's look (element 0..4 as Animal.TypeElement).
engine::GameObject& BuildMonsterTemplate(engine::Engine& engine, int idAnimal, const std::string& nameAnimal,
                                         int element);

std::vector<engine::ObjectRef> BuildMonsterTemplates(engine::Engine& engine, const MonsterKinds& kinds);

// Paints an avatar picture per kind and registers it; returns the picture names in kind order.
std::vector<std::string> RegisterMonsterAvatars(engine::Engine& engine, const MonsterKinds& kinds);

}  // namespace game
