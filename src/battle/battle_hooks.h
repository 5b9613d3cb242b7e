// What a fight asks of the rest of the game: the damage numbers and hit effects, the element skills'
// volumes, the team HUD, the experience labels and the gold notice. The game controller fills these
// in when it starts; a hook left empty is simply skipped (the gold is then credited straight to the
// profile, so a victory always pays).
#pragma once

#include <functional>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class Animal;

struct BattleHooks {
    // kind 0 normal, 1 strong, 2 weak, 3 critical, 4 miss (hpLoss -1)
    std::function<void(Animal& animal, int id, int hpLoss)> createHPLossUI;
    std::function<void(engine::GameObject& anchor)> createHitEffect;
    std::function<void(engine::GameObject& anchor)> createCriticalEffect;
    std::function<void(engine::GameObject& anchor)> createHitSkillEffect;
    std::function<void(Animal& main)> createLevelUpEffect;
    // Places the caster's element skill: Electric, Fire and Water at `target`, Ground and Nature at
    // the caster.
    std::function<void(Animal& main, Animal* target)> createSkill;
    std::function<void()> updateUIAnimalInTeam;
    std::function<void(Animal& animal, int exp, bool isLevelUp, int slot)> showExpAnimalReceive;
    std::function<void(int gold)> createGoldReceiveElement;

    // The hooks of this game, kept by its engine (empty until the game connects them).
    static BattleHooks& Of(engine::Engine& e);
};

}  // namespace game
