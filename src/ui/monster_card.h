// What a monster card shows, for the cards of the stadium team panel's catalogue and slots (and the
// team panel's catalogue), all made from the controller's card template. The content object's
// children, by index: 2 the portrait, 4's child 0 the combat power label, 5's children 0-4 the
// element icons, 6's child 1 the level label, 7's children 0-2 the evolution stars, each lit by
// its child 0; a child named "Name" shows the monster's name. Both catalogues lay their cards out
// on the same grid.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/handle.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class Database;

// A player's monster's combat power: the sum of its four stat totals.
int CombatPowerOf(const Database& db, int idAnimal);

// Fills the card content for the player's monster idAnimal.
void FillMonsterCard(engine::GameObject& content, int idAnimal);

// Lights the stars of stage `evolve`: 0 the first, 1 the first two, 2 all three. Another value
// leaves them as they are.
void ShowEvolutionStars(engine::GameObject& stars, int evolve);

// The name of a monster kind, as its template carries it; empty for a kind without one.
std::string ReturnNameAnimal(int idAnimal);

// Writes the kind's name into the label of the object named "Name" under `card`, if it has one.
void ShowMonsterName(engine::GameObject& card, int idAnimal);

// The content of a catalogue card made from the card template: its child 0's child 0.
engine::GameObject* CardContent(engine::GameObject& card);

// A catalogue card for the player's monster idAnimal: a copy of the card template under `parent`,
// named "Card{idAnimal}", tagged with its kind, scaled, and, when it has its content, that content
// filled and its click control calling `onChoose` in place of any earlier click action.
engine::GameObject& CreateCatalogueCard(engine::Engine& engine, const engine::GameObject& cardTemplate,
                                        engine::GameObject& parent, int idAnimal, float scale,
                                        std::function<void()> onChoose);

// Lays a catalogue's cards out under `content` in their order, in rows of four, and makes `content`
// as tall as its rows, so that the list scrolls over all of them.
void PlaceCatalogueCards(const std::vector<engine::ObjectRef>& cards, engine::GameObject& content);

}  // namespace game
