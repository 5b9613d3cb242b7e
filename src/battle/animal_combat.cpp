// Animal in the fight: choosing an enemy, the battle step, chasing, stopping and facing, the ground
// point under a destination, and the one damage sequence that a normal attack and a skill share
// (see animal.h).
#include "battle/animal.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "battle/animal_registry.h"
#include "battle/battle_hooks.h"
#include "battle/battle_log.h"
#include "battle/battle_rules.h"
#include "battle/point_spawn_animal.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/transform.h"
#include "profile/database.h"
#include "world/game_manager.h"
#include "world/player.h"
#include "world/sound_manager.h"

namespace game {

namespace {

glm::vec3 PositionOf(const engine::GameObject& o) {
    return o.transform().position();
}

// Null covers both an empty reference and an object that carries no Animal, so callers test one
// result for either case.
Animal* AnimalOf(const engine::ObjectRef& ref) {
    return ref ? ref->GetComponent<Animal>() : nullptr;
}

// The rotation that turns the monster's forward axis toward `to` about the vertical axis.
glm::quat FacingRotation(const glm::vec3& from, const glm::vec3& to, const glm::quat& fallback) {
    const glm::vec3 d = to - from;
    // Below about 0.00001 units of horizontal distance there is no direction to face, so the
    // caller's fallback rotation is kept. Height is ignored: a target straight above or below
    // counts as no direction too.
    if (d.x * d.x + d.z * d.z < 1e-10f) return fallback;
    // Yaw is measured from the +z axis toward +x, hence x before z: an offset of (0, 0, 1) gives 0
    // degrees and (1, 0, 0) gives 90.
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    return engine::EulerToQuat({0.0f, yaw, 0.0f});
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Choosing an enemy and the battle step

bool Animal::IsEnemyCandidate(const Animal& other) const {
    // Any two different team numbers are opponents. A monster whose hit points have just run out
    // still qualifies until its own Refresh turns that into isDeath.
    return other.idTeam != idTeam && !other.isDeath && other.status != Status::Catch;
}

void Animal::ChooseEnemy(bool sorted, const glm::vec3& from) {
    // The first qualifying monster of the distance order; equal distances keep the engine's order,
    // so a strict comparison over the engine's order gives the same pick as a stable sort, without
    // sorting. Unsorted (the stadium), the first qualifying monster in the engine's order.
    Animal* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Animal* other : AnimalRegistry::Of(engine()).animals()) {
        if (!other->isActiveAndEnabled()) continue;
        if (!IsEnemyCandidate(*other)) continue;
        if (!sorted) {
            best = other;
            break;
        }
        const float d = glm::distance(PositionOf(other->gameObject()), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = other;
        }
    }
    // With no qualifying monster both references keep their old values, so a failed new choice
    // does not drop the present enemy. The two are set together because distances are measured to
    // enemy while walking and turning use target.
    if (best != nullptr) {
        enemy = best->gameObject();
        target = best->gameObject();
    }
}

void Animal::BattleStep() {
    const float dt = engine().time().deltaTime();
    // While this flag is set, the enemy left from before is dropped, so the choice just below
    // starts from nothing.
    if (onceTimeEnemyNull) {
        enemy = nullptr;
        onceTimeIdle = true;
        onceTimeEnemyNull = false;
    }
    // The player's monsters choose the opponent nearest to the player, so that they fight around
    // him; others measure from where they stand. In the stadium the position has no effect,
    // because the unsorted choice ignores it.
    if (!enemy) {
        glm::vec3 from = PositionOf(gameObject());
        GameManager* gm = GameManager::Instance;
        if (idTeam == 0 && gm != nullptr && gm->player) from = PositionOf(gm->player->gameObject());
        ChooseEnemy(!isInStadium, from);
    }

    timeBattle1 += dt;
    // The distance checks over the team and the enemy run about five times a second rather than
    // every frame.
    if (timeBattle1 >= 0.2f) {
        GameManager* gm = GameManager::Instance;
        // A wild monster gives up once no living team member is within radiusCombat of its post.
        // The distance is taken from the post and not from the monster, so one that has been drawn
        // away still stops when the team leaves its area. The status changes here, but the rest of
        // this step still runs.
        if (!isInStadium && idTeam != 0 && gm != nullptr && pointSpawnAnimal) {
            const glm::vec3 post = PositionOf(pointSpawnAnimal->gameObject());
            bool anyNear = false;
            for (const auto& member : gm->myAnimals) {
                if (member && !member->isDeath &&
                    glm::distance(PositionOf(member->gameObject()), post) <= radiusCombat) {
                    anyNear = true;
                }
            }
            if (!anyNear) status = Status::Idle;
        }
        // Here the nearest opponent to the monster itself is taken, in the stadium as well. The
        // limit of 6 lies above the reach of 5, so an enemy that steps just out of reach is chased
        // before another is considered.
        if (enemy && glm::distance(PositionOf(*enemy), PositionOf(gameObject())) > kRechoiceDistance) {
            ChooseEnemy(true, PositionOf(gameObject()));
        }
        // This follows the new choice because that choice may have left a defeated enemy in place.
        // Once cleared, the step ends below and the next one chooses again.
        if (Animal* foe = AnimalOf(enemy); foe != nullptr && foe->isDeath) enemy = nullptr;
        timeBattle1 = 0;
    }

    // A full second of steps without an enemy ends the battle. The clear after a landed normal
    // attack does not normally get that far: the next step chooses again before reaching this
    // point, and finding an enemy resets the timer.
    if (!enemy) {
        timeEnemyNull += dt;
        if (timeEnemyNull >= 1.0f) {
            status = Status::Idle;
            timeEnemyNull = 0;
        }
        return;
    }
    timeEnemyNull = 0;

    // A stunned monster neither moves on to a new attack nor advances timeAttack in this step.
    // Stun() sets timeStun back to 0, so a further hit during the 0.75 seconds starts them again.
    if (isStun) {
        timeStun += dt;
        if (timeStun > 0.75f) {
            isStun = false;
            timeStun = 0;
        } else {
            return;
        }
    }
    timeAttack += dt;
    const float d = glm::distance(PositionOf(gameObject()), PositionOf(*enemy));
    // A pending skill takes precedence over the normal attack. It stays pending during the chase
    // and is cast once the enemy is within reach and the turn toward it is complete.
    if (isSkill) {
        if (d <= kReach) {
            isReadyToSkill = true;
            if (isFaceToTarget) {
                if (animator) animator->SetBool("IsAttack", true);
                // Casting also restarts the attack interval, so a normal attack does not follow
                // directly on the skill.
                timeAttack = 0;
                if (BattleHooks::Of(engine()).createSkill)
                    BattleHooks::Of(engine()).createSkill(*this, AnimalOf(enemy));
                skillPoint = 0;
                isSkill = false;
            }
            StopAndFace();
            return;
        }
        isReadyToSkill = false;
        // A value far above the 0.45 second limit makes StopAndFace act on its first call after
        // arrival, instead of letting the monster run on while the timer fills.
        timeBattle2 = 99;
        timeBattle3 += dt;
        if (timeBattle3 > 0.2f) {
            Chase(6);
            timeBattle3 = 0;
        }
    } else {
        if (d <= kReach) {
            isAttack = true;
            // Both conditions must hold. The interval keeps filling during a chase, so after a
            // long walk the turn is usually what remains to wait for.
            if (timeAttack >= maxTimeAttack && isFaceToTarget) {
                if (animator) animator->SetBool("IsAttack", true);
                timeAttack = 0;
                // The roll is made before the call, so the recorded roll and threshold that
                // DamageEnemyByAttack copies into the hit belong to this attack.
                DamageEnemyByAttack(RollCritical());
            }
            StopAndFace();
            return;
        }
        isAttack = false;
        timeBattle2 = 99;
        timeBattle3 += dt;
        if (timeBattle3 > 0.2f) {
            Chase(6);
            onceTime1 = true;
            timeBattle3 = 0;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Stopping, facing and chasing

void Animal::StopAndFace() {
    // A turn takes slightly more than 0.4 seconds and is restarted after 0.45, which leaves it
    // time to finish and set isFaceToTarget. With an interval shorter than the turn, each restart
    // would clear the flag before it was ever set, and no attack would start.
    timeBattle2 += engine().time().deltaTime();
    if (timeBattle2 > 0.45f) {
        SetDestination(&gameObject());
        StopAgent();
        onceTime1 = true;
        StopRoutine(c1);
        c1 = StartRoutine(HandleLookAtTarget(target, 0.4f));
        timeBattle2 = 0;
    }
}

// Chase undoes this with Resume and a new speed; both are needed, as the speed is left at 0 here.
void Animal::StopAgent() {
    if (!navMeshAgent) return;
    navMeshAgent->speed = 0;
    navMeshAgent->SetVelocity(glm::vec3(0.0f));
    navMeshAgent->Stop();
}

void Animal::Chase(float v) {
    if (navMeshAgent) {
        navMeshAgent->Resume();
        navMeshAgent->speed = v;
    }
    time = 99;
    if (target) SetDestination(target.get());
    // An unfinished turn would keep rotating the monster while it walks. Cut short, it leaves
    // isFaceToTarget false until a later turn completes.
    StopRoutine(c1);
}

// ---------------------------------------------------------------------------------------------
// Destinations and the face-turn

void Animal::SetDestination(engine::GameObject* to) {
    if (to == nullptr) return;
    const glm::vec3 up = transform().up();
    // The ray starts 2 units below the target and runs along this monster's up axis: for a target
    // at height 0 on level ground it starts at -2 and goes upward.
    const glm::vec3 origin = PositionOf(*to) - up * 2.0f;
    // Chasing calls this every few frames for a target that often stands still.
    if (!groundRay_ || groundRay_->origin != origin || groundRay_->up != up) {
        engine::RaycastHit hit;
        engine::PhysicsWorld* world = engine().GetService<engine::PhysicsWorld>();
        const bool found =
            world != nullptr && world->Raycast(origin, up, std::numeric_limits<float>::infinity(), &hit);
        // A miss is remembered as well, so an unmoved target is not probed again until its
        // position or this monster's up axis changes.
        groundRay_ = GroundRay{origin, up, found, hit.point};
    }
    // Without ground the agent keeps its previous destination, while lastPoint becomes the zero
    // vector.
    if (groundRay_->found && navMeshAgent) navMeshAgent->SetDestination(groundRay_->point);
    lastPoint = groundRay_->found ? groundRay_->point : glm::vec3(0.0f);
}

engine::Routine Animal::HandleLookAtTarget(engine::ObjectRef lookTarget, float maxTime) {
    isFaceToTarget = false;
    const glm::quat start = transform().rotation();
    // The goal is fixed when the turn starts. A target that moves meanwhile is not followed; the
    // next turn from StopAndFace corrects for it.
    const glm::quat goal =
        lookTarget ? FacingRotation(PositionOf(gameObject()), PositionOf(*lookTarget), start) : start;
    float clock = 0;
    // Each step blends from the current rotation, not from the start, so the turn speeds up toward
    // its end: at 0.1 of 0.4 seconds it covers a quarter of what is left. maxTime must be above
    // zero, since it is the divisor.
    while (clock <= maxTime) {
        glm::quat from = transform().rotation();
        glm::quat to = goal;
        // A quaternion and its negative are the same rotation; flipping the sign when the dot
        // product is negative makes the blend take the shorter way round.
        if (glm::dot(from, to) < 0) to = -to;
        const float f = std::min(clock / maxTime, 1.0f);
        transform().SetRotation(glm::normalize(from * (1.0f - f) + to * f));
        clock += engine().time().fixedDeltaTime();
        co_await engine::NextFixedStep{};
    }
    isFaceToTarget = true;
}

// ---------------------------------------------------------------------------------------------
// Attacks and skills

bool Animal::RollCritical() {
    lastCriticalRoll = DrawRoll(engine().random());
    lastCriticalThreshold = Database::ReturnPercentCritical(ctr);
    return RollSucceeds(lastCriticalThreshold, lastCriticalRoll);
}

void Animal::DamageEnemyByAttack(bool isCritical) {
    Animal* foe = AnimalOf(enemy);
    if (foe == nullptr || foe->isDeath) return;
    // The victim stays empty on purpose: Struck looks up the current enemy when the blow lands.
    StartRoutine(HandleHit({false, isCritical, lastCriticalRoll, lastCriticalThreshold, {}}));
}

void Animal::DamageEnemyBySkill(bool isCritical, Animal* victim) {
    if (victim == nullptr || victim->isDeath) return;
    // The skill's critical roll was made on contact, against this monster's ctr as it is now.
    StartRoutine(HandleHit({true, isCritical, lastCriticalRoll, Database::ReturnPercentCritical(ctr),
                            engine::Ref<Animal>(victim)}));
}

void Animal::Stun(Animal& victim) {
    victim.isStun = true;
    victim.timeStun = 0;
    if (victim.animator) victim.animator->Play("Damage Normal");
}

void Animal::Knockback(Animal& victim) {
    auto* body = victim.gameObject().GetComponent<engine::Rigidbody>();
    if (body == nullptr) return;
    const glm::vec3 d = PositionOf(victim.gameObject()) - PositionOf(gameObject());
    const float len = glm::length(d);
    // The push is 10 units per second away from the attacker: an offset of (3, 0, 4) has length 5
    // and gives (6, 0, 8). At the same position there is no direction, and the victim's velocity
    // is set to zero.
    body->SetVelocity(len > 0 ? d / len * 10.0f : glm::vec3(0.0f));
}

namespace {

BattleLogEntry EntryOf(const Animal& attacker, const Animal& defender, bool isSkill) {
    BattleLogEntry e;
    e.frame = attacker.engine().time().frameCount();
    e.isSkill = isSkill;
    e.attackerKind = attacker.idAnimal;
    e.attackerTeam = attacker.idTeam;
    e.attackerSerial = attacker.gameObject().serial();
    e.defenderKind = defender.idAnimal;
    e.defenderTeam = defender.idTeam;
    e.defenderSerial = defender.gameObject().serial();
    return e;
}

void ShowHPLoss(Animal& animal, DamageKind kind, int value) {
    if (BattleHooks::Of(animal.engine()).createHPLossUI) {
        BattleHooks::Of(animal.engine()).createHPLossUI(animal, static_cast<int>(kind), value);
    }
}

void ShowEffect(const std::function<void(engine::GameObject&)>& create, Animal& animal, const char* anchor) {
    if (!create) return;
    // The effect is placed at a named child of the struck monster; if that child is absent,
    // nothing is shown and the hit goes on.
    if (engine::GameObject* a = animal.gameObject().Find(anchor)) create(*a);
}

}  // namespace

Animal* Animal::Struck(const Hit& hit) const {
    return hit.isSkill ? hit.victim.get() : AnimalOf(enemy);
}

engine::Routine Animal::HandleHit(Hit hit) {
    // A normal attack lands at 30 % of the attack animation; a skill's volume has already touched.
    if (!hit.isSkill) {
        while (!animator || animator->GetCurrentStateName() != "Attack Normal") co_await engine::NextFrame{};
        while (!animator || animator->normalizedTime() <= 0.3f) co_await engine::NextFrame{};
    }
    Animal* foe = Struck(hit);
    // If the enemy was lost during the wait for the animation, the hit ends without a log entry.
    if (foe == nullptr) co_return;

    // Evasion, with a fresh roll against the defender's speed: a miss, and nothing else.
    BattleLogEntry entry = EntryOf(*this, *foe, hit.isSkill);
    entry.criticalRoll = hit.criticalRoll;
    entry.criticalThreshold = hit.criticalThreshold;
    entry.critical = hit.isCritical;
    entry.evadeRoll = DrawRoll(engine().random());
    entry.evadeThreshold = Database::ReturnPercentEvade(foe->spd);
    if (RollSucceeds(entry.evadeThreshold, entry.evadeRoll)) {
        entry.evaded = true;
        entry.elementFactor = 0;
        entry.hpLeft = std::max(0, foe->hp);
        BattleLog::Of(engine()).Append(entry);
        ShowHPLoss(*foe, DamageKind::Miss, -1);
        // Leaving here skips the stun, both gauges and the final clearing of enemy, so after a
        // miss the attacker keeps its opponent.
        co_return;
    }
    Stun(*foe);
    // The plain pointer must not be used across a wait, since a defeated monster can be destroyed
    // meanwhile; it is looked up again afterwards.
    co_await engine::Seconds{0.1f};
    // The attacker's enemy may have changed meanwhile; the new one takes the blow.
    foe = Struck(hit);
    if (foe == nullptr) co_return;

    // Only a normal attack fills the attacker's gauge; the struck monster's fills either way.
    if (!hit.isSkill) skillPoint += 10;
    foe->skillPoint += 15;
    const int effect = ReturnEffectElement(idElement, foe->idElement);
    const Damage damage = ComputeDamage(atk, effect, hit.isCritical, hit.isSkill);
    ShowHPLoss(*foe, damage.kind, damage.value);
    SoundManager::GunHit();
    // Hit points may drop below zero here: 12 less 30 leaves -18, logged as 0. The victim's own
    // Refresh then sets them to 0 and marks the defeat.
    foe->hp -= damage.value;
    // The defender is written again because the monster struck may differ from the one the entry
    // was opened for.
    entry.defenderKind = foe->idAnimal;
    entry.defenderTeam = foe->idTeam;
    entry.defenderSerial = foe->gameObject().serial();
    entry.elementFactor = ElementFactor(effect);
    entry.damage = damage.value;
    entry.hpLeft = std::max(0, foe->hp);
    BattleLog::Of(engine()).Append(entry);

    const BattleHooks& hooks = BattleHooks::Of(engine());
    if (hit.isSkill) {
        // A critical skill shows both effects, whereas a critical normal attack shows the critical
        // one in place of the ordinary hit.
        if (hit.isCritical) ShowEffect(hooks.createCriticalEffect, *foe, "PositionCrit");
        ShowEffect(hooks.createHitSkillEffect, *foe, "PositionCrit");
    } else if (hit.isCritical) {
        ShowEffect(hooks.createCriticalEffect, *foe, "PositionCrit");
    } else {
        ShowEffect(hooks.createHitEffect, *foe, "PositionHit");
    }
    Knockback(*foe);
    co_await engine::Seconds{0.1f};
    // A landed normal attack makes the attacker choose afresh; a skill leaves its enemy alone.
    if (!hit.isSkill) enemy = nullptr;
}

}  // namespace game
