// One monster instance in a scene: a member of the player's field team, a wild monster guarding a
// spawn point, a monster shown at a catch point, or a monster of either team in the stadium.
// Nobody commands a monster during a fight; each one decides every frame whom to fight, walks there,
// turns to face it, and attacks when its timer runs out or casts its skill when its gauge is full.
//
// Every frame, in this order: the evolve display; nothing more at a catch point; the defeat step
// while defeated; the panel refresh with the saving of hit points and the level-up; the movement
// animation; the destination refresh; then the battle and idle steps (their stadium forms in a
// stadium). Every physics step in battle: the attack interval and the skill gauge.
//
// One class in four files, by job: animal.cpp (the hooks, the per-frame order, set-up, movement and
// the idle steps), animal_combat.cpp (choosing, chasing, facing, and the one hit step of attacks and
// skills), animal_panel.cpp (the floating panel) and animal_defeat.cpp (defeat, rewards, level-up).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace engine {
class Animator;
class Engine;
class Image;
class NavMeshAgent;
class PreferenceStore;
class Text;
}  // namespace engine

namespace game {

class Database;
class GameManager;
class PointSpawnAnimal;

class Animal final : public engine::BehaviourOf<Animal> {
public:
    static constexpr const char* kTypeName = "Animal";

    enum class TypeElement { Fire = 0, Water = 1, Nature = 2, Electric = 3, Ground = 4 };
    enum class Status { Idle = 0, Battle = 1, Catch = 2 };

    // Reach of an attack or a skill, and the distance beyond which the enemy is chosen again.
    static constexpr float kReach = 5.0f;
    static constexpr float kRechoiceDistance = 6.0f;

    std::string nameAnimal;
    int idAnimal = 0;
    int idTeam = 0;  // 0 is the player's side, any other value the opposing side
    TypeElement typeElement = TypeElement::Electric;
    int idElement = 0;
    int level = 0;
    int evolve = 0;
    int hp = 0;
    int maxHP = 0;
    int atk = 0;
    int ctr = 0;
    int spd = 0;
    int levelRuneHP = -1, valueRuneHP = -1, levelRuneATK = -1, valueRuneATK = -1;
    int levelRuneCTR = -1, valueRuneCTR = -1, levelRuneSPD = -1, valueRuneSPD = -1;

    engine::Ref<engine::Animator> animator;
    engine::ObjectRef myTransform;
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    engine::ObjectRef target;
    engine::ObjectRef enemy;
    Status status = Status::Idle;
    float time = 0;
    bool onceTime1 = true;
    bool onceTime2 = true;
    bool onceTime3 = true;
    glm::vec3 lastPoint{0.0f};
    float timeAttack = 0;
    float maxTimeAttack = 2;
    float skillPoint = 0;
    bool isSkill = false;
    bool isAttack = false;
    bool isReadyToSkill = false;
    bool isStun = false;
    float timeStun = 0;
    float timeIdle = 0, timeBattle1 = 0, timeBattle2 = 0, timeBattle3 = 0, timeSetDestination = 0,
          timeResetSkillPoint = 0, timeEnemyNull = 0;
    bool onceTimeIdle = false;
    bool onceTimeEnemyNull = true;
    bool isFaceToTarget = false;
    engine::RoutineHandle c1;
    engine::Ref<PointSpawnAnimal> pointSpawnAnimal;
    float radiusCombat = 10;
    bool isInStadium = false;
    int idPosInTeam = -1;
    bool isDeath = false;

    // ---- floating panel (children of "Canvas"), set-up and defeat
    engine::Ref<engine::Image> hpBar, skillBar;
    engine::Ref<engine::Text> hpText, levelText, nameText, atkText, ctrText, spdText;
    // The panel's groups of evolution stars, element icons and rune slots, and the not-yet-caught
    // marker: found by name once at set-up, so that no step depends on where they sit in the panel.
    engine::ObjectRef listEvolveIcon, listTypeElementIcon, listRuneIcon;
    engine::ObjectRef newSign;
    bool isLessUI = true;
    engine::ObjectRef evolveObject1;
    engine::ObjectRef evolveObject2;
    int tempHp = 0;
    float tempSkillPoint = 0;
    int tempLevel = 0, tempEvolve = -1, tempAtk = 0, tempCtr = 0, tempSpd = 0, tempExp = 0;
    // The rune flag texts last shown, HP, ATK, CTR, SPD; unset until the first drawing, so that the
    // first frame always draws the badges.
    std::optional<std::string> tempActiveRuneHP, tempActiveRuneATK, tempActiveRuneCTR, tempActiveRuneSPD;
    bool onceTimeDeath = true;
    float timeDeath = 0;
    bool onceTimeLevelUpEffect = false;
    // The experience display sequence of the team HUD, so that a new one replaces it.
    engine::RoutineHandle cExp;

    // The critical roll of the last launched normal attack, kept for the battle record only.
    float lastCriticalRoll = 0;
    float lastCriticalThreshold = 0;

    Animal() = default;
    Animal(const Animal& other) = default;
    Animal& operator=(const Animal&) = delete;
    ~Animal() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void Reflect(engine::Reflector& r) override;

    // Starts the attack sequence against the current enemy, if it is there and not defeated.
    void DamageEnemyByAttack(bool isCritical);
    // Starts the skill damage sequence against `enemy`, unless it is defeated.
    void DamageEnemyBySkill(bool isCritical, Animal* enemy);
    // Hands the ground point under `target` to the navigation agent (and keeps it in lastPoint).
    void SetDestination(engine::GameObject* target);

    // The critical roll of a skill volume on contact, with this monster's ctr; recorded like the
    // normal attack's.
    bool RollCritical();

    // The monsters active in the scenes of `engine`, in creation order: the candidates of an enemy
    // choice, kept up to date as monsters are shown, hidden and destroyed, so that a choice costs
    // as much as there are monsters and not as much as there are objects.
    static std::vector<Animal*> ActiveAnimals(const engine::Engine& engine);

private:
    // What tells a normal attack's hit from a skill's. The skill's victim is the monster its volume
    // touched; a normal attack strikes whatever monster is the attacker's enemy at each moment.
    struct Hit {
        bool isSkill = false;
        bool isCritical = false;
        float criticalRoll = 0;
        float criticalThreshold = 0;
        engine::Ref<Animal> victim;
    };

    // Part of the battle: every living opposing monster qualifies; the rest is left alone.
    bool IsEnemyCandidate(const Animal& other) const;
    // The first qualifying monster in the given order.
    void ChooseEnemy(bool sorted, const glm::vec3& from);
    void BattleStep();
    void StopAndFace();
    void Chase(float v);
    void StopAgent();
    void IdleStep();
    void StadiumIdleStep();
    void MovementAnimation();
    void DestinationRefresh();

    void SetUpStats();
    void FindPanelParts();
    void SetUpPanel();
    void EvolveDisplay();
    void Refresh();
    void ExperienceStep();
    void DefeatStep();
    void PayVictory(GameManager* gm, Database& db);
    void ScoreStadiumDefeat(GameManager& gm);
    void DrawHP();
    void DrawSkill();
    void DrawRunes();

    engine::Routine HandleLookAtTarget(engine::ObjectRef lookTarget, float maxTime);
    // The damage sequence of one hit, shared by the normal attack and the skill.
    engine::Routine HandleHit(Hit hit);
    Animal* Struck(const Hit& hit) const;
    void Knockback(Animal& victim);
    void Stun(Animal& victim);
    engine::GameObject* HomePost() const;
    int TeamSlot() const;

    // The last ground ray of SetDestination: a target still where it was stands on the same ground.
    struct GroundRay {
        glm::vec3 origin{0.0f};
        glm::vec3 up{0.0f};
        bool found = false;
        glm::vec3 point{0.0f};
    };
    std::optional<GroundRay> groundRay_;
    // The four rune flags' store keys, made once for the monster's id.
    int runeKeysFor_ = -1;
    std::array<std::string, 4> runeKeys_;
    // The store and its revision at the last reading of the flags.
    const engine::PreferenceStore* runeStore_ = nullptr;
    std::optional<std::uint64_t> runeRevision_;
};

}  // namespace game
