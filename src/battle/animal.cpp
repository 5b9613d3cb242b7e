/*
 * Runs a monster from set-up to defeat, on the map and in the stadium. `Start` fills its numbers
 * from the `Database` and draws its panel; after that `Update` lets `Refresh` notice changed
 * values and then moves it through the idle or battle step that its `status` asks for. A blow is
 * not settled in the step that starts it: a coroutine waits, lowers the other monster's `hp`, and
 * that monster's own `Refresh` finds the change and marks the death that `DefeatStep` plays out.
 * `FixedUpdate` charges `skillPoint`, which `BattleStep` spends. Enemies are found through one
 * static list of active monsters, which the enable and disable calls keep up to date.
 */
#include "battle/animal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "battle/battle_hooks.h"
#include "battle/battle_log.h"
#include "battle/battle_rules.h"
#include "battle/point_spawn_animal.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/preference_store.h"
#include "platform/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "profile/database.h"
#include "profile/profile_keys.h"
#include "profile/runes_by_area.h"
#include "profile/stat.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace game {

// Creates the service on first use, so callers get an object in any case and have to test the
// single hooks for being set, not the service.
BattleHooks& BattleHooks::Of(engine::Engine& e) {
    if (BattleHooks* hooks = e.GetService<BattleHooks>()) return *hooks;
    return e.SetService(std::make_shared<BattleHooks>());
}

namespace {

// Levels are stored from zero and shown with one added, so this top level reads 30 on the panel.
constexpr int kTopLevel = 29;

glm::vec3 PositionOf(const engine::GameObject& o) {
    return o.transform().position();
}

// An empty reference and an object that is no monster both give null, so callers need a single
// test.
Animal* AnimalOf(const engine::ObjectRef& ref) {
    return ref ? ref->GetComponent<Animal>() : nullptr;
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

// The panel: the first child of the monster's "Canvas".
engine::GameObject* PanelOf(const engine::GameObject& monster) {
    engine::GameObject* canvas = monster.Find("Canvas");
    // The child count is checked before `GetChild(0)`, so a canvas without children gives null
    // like a missing canvas. Callers then find the parts of the panel by their child index.
    return canvas != nullptr && canvas->childCount() > 0 ? canvas->GetChild(0) : nullptr;
}

// The rotation that turns the monster's forward axis toward `to` about the vertical axis.
glm::quat FacingRotation(const glm::vec3& from, const glm::vec3& to, const glm::quat& fallback) {
    const glm::vec3 d = to - from;
    // Directly above or below there is no heading to compute, so the caller's rotation is kept.
    // Height is left out of the test and of the angle, which keeps the monster upright.
    if (d.x * d.x + d.z * d.z < 1e-10f) return fallback;
    // The arguments are x, then z, so that 0 degrees looks along +z: a target at d = (1, 0, 0)
    // gives 90 degrees.
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    return engine::EulerToQuat({0.0f, yaw, 0.0f});
}

// Every monster that is active now, of every engine, in creation order (object serials grow with
// creation).
std::vector<Animal*>& Registry() {
    // The pointers do not own the monsters, so whatever ends a monster's active life must also
    // take it off the list. Readers have to filter by engine.
    static std::vector<Animal*> registry;
    return registry;
}

// Does nothing for a monster that is not listed, so disabling, destroying and the destructor may
// each call it in turn.
void Unregister(Animal* a) {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), a), r.end());
}

}  // namespace

// The last chance to leave the list: a pointer left behind would be followed by the next
// `ChooseEnemy` of some other monster.
Animal::~Animal() {
    Unregister(this);
}

void Animal::OnEnable() {
    auto& r = Registry();
    // A second enable must not list the monster twice, since `ActiveAnimals` would then return it
    // twice.
    if (std::find(r.begin(), r.end(), this) != r.end()) return;
    const std::uint64_t serial = gameObject().serial();
    // The search relies on the list being sorted by serial, and inserting at its result keeps it
    // so. With 3 and 9 listed, monster 7 goes between them again when it is switched back on.
    // `ChooseEnemy` depends on this order for ties and for its unsorted pick.
    const auto at = std::upper_bound(r.begin(), r.end(), serial, [](std::uint64_t s, const Animal* a) {
        return s < a->gameObject().serial();
    });
    r.insert(at, this);
}

void Animal::OnDisable() {
    Unregister(this);
}

void Animal::OnDestroy() {
    Unregister(this);
}

std::vector<Animal*> Animal::ActiveAnimals(const engine::Engine& e) {
    std::vector<Animal*> out;
    for (Animal* a : Registry()) {
        // The result is a copy, so a caller can switch monsters on or off while walking through it
        // without disturbing the registry.
        if (&a->engine() == &e && a->isActiveAndEnabled()) out.push_back(a);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Set-up

void Animal::Start() {
    myTransform = gameObject();
    navMeshAgent = gameObject().GetComponent<engine::NavMeshAgent>();
    animator = gameObject().GetComponent<engine::Animator>();
    GameManager* gm = GameManager::Instance;
    // Outside the stadium the player is the first target. For our own monsters this is whom
    // `IdleStep` follows; for the others `IdleStep` puts the home post in its place.
    if (!isInStadium && gm != nullptr && gm->player) target = gm->player->gameObject();
    onceTime1 = true;
    // Far above the 0.25 s limit that the idle steps test, so the first stop happens at once
    // instead of after a wait.
    time = 99;
    if (navMeshAgent) navMeshAgent->speed = 0;

    // Must come before the panel is drawn, because the element icon, the bars and the labels below
    // use the numbers it loads.
    SetUpStats();

    engine::GameObject* panel = PanelOf(gameObject());
    if (panel != nullptr) {
        SetText(nameText, nameAnimal);
        if (nameText) {
            // The size depends on the kind alone; a kind that is not listed keeps 65.
            int size = 65;
            switch (idAnimal) {
                case 24:
                case 25:
                case 34:
                case 35:
                    size = 60;
                    break;
                case 28:
                case 29:
                    size = 52;
                    break;
                case 43:
                case 44:
                    size = 57;
                    break;
                case 45:
                case 46:
                    size = 50;
                    break;
                default:
                    break;
            }
            nameText->fontSize = size;
            nameText->alignment = engine::TextAnchor::LowerCenter;
        }
        if (panel->childCount() > 5) {
            engine::GameObject& icons = *panel->GetChild(5);
            // Child 5 of the panel holds one icon per element, and just the one at `idElement`
            // stays on. A value outside the range turns them all off.
            for (int i = 0; i < icons.childCount(); ++i) icons.GetChild(i)->SetActive(i == idElement);
        }
        if (isLessUI) {
            // The index is compared with the child count first, because a reduced panel may have
            // fewer children.
            for (int i : {4, 6, 7}) {
                if (i < panel->childCount()) panel->GetChild(i)->SetActive(false);
            }
        }
    }
    DrawHP();
    DrawSkill();
    SetText(levelText, std::to_string(level + 1));
    SetText(atkText, std::to_string(atk));
    SetText(ctrText, std::to_string(ctr));
    SetText(spdText, std::to_string(spd));
    DrawRunes();

    if (status == Status::Catch) {
        // A catch-point monster neither collides nor walks.
        for (const auto& c : gameObject().components()) {
            // The cast catches every kind of collider and the loop reaches several on one object,
            // where a single `GetComponent` would return one.
            if (auto* collider = dynamic_cast<engine::Collider*>(c.get())) collider->SetEnabled(false);
        }
        // A kinematic body is not moved by forces or gravity, which matters once its colliders are
        // off.
        if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->isKinematic = true;
        if (navMeshAgent) navMeshAgent->Stop();
    }
}

// Numbers come from one of three sources: a generated wild monster, a trainer's monster in the
// stadium, or our own saved one. Without a database the fields keep the values they had.
void Animal::SetUpStats() {
    Database* db = Database::Instance;
    if (db == nullptr) return;
    GameManager* gm = GameManager::Instance;
    const bool stadiumGame = gm != nullptr && gm->typeGame == GameManager::TypeGame::Stadium;
    engine::GameObject* panel = PanelOf(gameObject());
    engine::GameObject* newSign = panel != nullptr ? panel->Find("NewSign") : nullptr;
    if (idTeam != 0) {
        if (!isInStadium) {
            // The call leaves its results in the database's `...Enemy` fields. They are shared, so
            // they have to be copied before another monster makes the same call. `level` is an
            // input here and must be set before `Start`, while in the stadium it is looked up.
            db->CreateDatabaseAnimalForEnemy(idAnimal, level,
                                             ReturnRuneSwitchesByArea(db->ReturnCurrentIDArea()));
            hp = maxHP = db->hpEnemy;
            atk = db->atkEnemy;
            ctr = db->ctrEnemy;
            spd = db->spdEnemy;
            evolve = db->evolveEnemy;
        } else {
            level = db->ReturnLevelAnimalForNPC(idAnimal);
            hp = maxHP = db->ReturnHpAnimalForNPC(idAnimal);
            atk = db->ReturnAtkAnimalForNPC(idAnimal);
            ctr = db->ReturnCtrAnimalForNPC(idAnimal);
            spd = db->ReturnSpdAnimalForNPC(idAnimal);
            evolve = db->ReturnEvolveAnimalForNPC(idAnimal);
        }
        if (newSign != nullptr) {
            // The sign shows on a kind the player has not caught yet, and stays off on a monster
            // standing at a catch point.
            newSign->SetActive(status != Status::Catch && db->ReturnIsCatchedAnimal(idAnimal) != "OK");
        }
    } else {
        // In a stadium game our monster starts with full health, otherwise with what was saved:
        // with 40 left of 100 it shows 40/100 on the map and 100/100 in the stadium. The choice
        // follows the manager's `typeGame`, not `isInStadium`.
        hp = stadiumGame ? db->ReturnTotalHP(idAnimal) : db->ReturnCurrentHPAnimal(idAnimal);
        maxHP = db->ReturnTotalHP(idAnimal);
        atk = db->ReturnTotalATK(idAnimal);
        ctr = db->ReturnTotalCTR(idAnimal);
        spd = db->ReturnTotalSPD(idAnimal);
        level = db->ReturnLevelAnimal(idAnimal);
        evolve = db->ReturnEvolveAnimal(idAnimal);
        if (newSign != nullptr) newSign->SetActive(false);
        // Starts at the saved experience, so the first `Refresh` does not take it for a fresh
        // gain.
        tempExp = db->ReturnCurrentExpAnimal(idAnimal);
    }
    idElement = db->ReturnTypeElement(idAnimal);
    // The cast is made only for 0 to 4; for other values `typeElement` stays as it was while
    // `idElement` keeps the number.
    if (idElement >= 0 && idElement <= 4) typeElement = static_cast<TypeElement>(idElement);
}

// ---------------------------------------------------------------------------------------------
// Every frame

void Animal::Update() {
    // Comes before the early returns, so monsters at a catch point and fallen ones show their
    // stars as well.
    EvolveDisplay();
    if (status == Status::Catch) return;
    // `isDeath` is set inside `Refresh`, so the defeat begins one frame after the health ran out;
    // the rest of that earlier frame still runs as usual.
    if (isDeath) {
        DefeatStep();
        return;
    }
    // Goes first because damage is written by other monsters' coroutines, and this is where the
    // monster learns of it.
    Refresh();
    MovementAnimation();
    DestinationRefresh();
    if (!isInStadium) {
        // Both steps run on purpose: if `BattleStep` falls back to idle, `IdleStep` takes over in
        // the same frame. While the fight goes on `IdleStep` just clears its skill timer and
        // returns.
        if (status == Status::Battle) BattleStep();
        IdleStep();
    } else if (status == Status::Idle) {
        StadiumIdleStep();
    } else if (status == Status::Battle) {
        BattleStep();
    }
}

void Animal::FixedUpdate() {
    if (status != Status::Battle) return;
    // Worked out again at each step, so a change of `spd`, as after a level-up, counts at once.
    maxTimeAttack = Database::ReturnSpeedAttack(spd);
    // The charge grows by the step length times a rate set by `spd`: at a rate of 10 and steps of
    // 0.02 s that is 0.2 a step, or ten seconds to fill. Blows add to it as well, so 95 + 15 = 110
    // is cut back to 100 here. `isSkill` stays set until `BattleStep` spends the charge.
    if (skillPoint >= 100) {
        isSkill = true;
        skillPoint = 100;
    } else {
        skillPoint += engine().time().fixedDeltaTime() * Database::ReturnSpeedSkill(spd);
    }
}

void Animal::MovementAnimation() {
    if (!animator) return;
    int wanted = 0;
    // `speed` is what the agent was ordered to do and `velocity()` what it does: ordered to stand
    // gives animation 0, below 4 gives 1, and from 4 up gives 2.
    if (navMeshAgent && navMeshAgent->speed > 0) {
        if (glm::length(navMeshAgent->velocity()) < 4.0f) {
            wanted = 1;
            // Set again in each slow frame and used up by `DestinationRefresh` right after. A slow
            // monster therefore aims anew every frame, a fast one only when it comes near
            // `lastPoint`.
            onceTime2 = true;
        } else {
            wanted = 2;
            onceTime2 = false;
        }
    }
    // Written only on a change, so the animator is not given the same value every frame.
    if (animator->GetInteger("animation") != wanted) animator->SetInteger("animation", wanted);
}

void Animal::DestinationRefresh() {
    if (!animator) return;
    const int a = animator->GetInteger("animation");
    if (a != 1 && a != 2) return;
    auto reAim = [this] {
        if (target) {
            // When the target is gone a stadium monster goes idle; on the map nothing happens
            // here, and the battle and idle steps look after it.
            SetDestination(target.get());
        } else if (isInStadium) {
            status = Status::Idle;
        }
    };
    // Having come within 0.5 of the last aimed point, the monster aims at the target's present
    // place, because the target may have walked on.
    if (glm::distance(PositionOf(gameObject()), lastPoint) < 0.5f) {
        reAim();
    } else if (onceTime2) {
        reAim();
        onceTime2 = false;
    }
}

bool Animal::IsEnemyCandidate(const Animal& other) const {
    // The team test also rules out the monster itself, so `ChooseEnemy` needs no separate check
    // for that.
    return other.idTeam != idTeam && !other.isDeath && other.status != Status::Catch;
}

void Animal::ChooseEnemy(bool sorted, const glm::vec3& from) {
    // The first qualifying monster of the distance order; equal distances keep the engine's order,
    // so a strict comparison over the engine's order gives the same pick as a stable sort, without
    // sorting. Unsorted (the stadium), the first qualifying monster in the engine's order.
    Animal* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Animal* other : Registry()) {
        if (&other->engine() != &engine() || !other->isActiveAndEnabled()) continue;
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
    // `enemy` is who gets hurt and `target` is where the monster walks and looks; here they are
    // set together. If nobody qualifies, both keep what they held.
    if (best != nullptr) {
        enemy = best->gameObject();
        target = best->gameObject();
    }
}

void Animal::BattleStep() {
    const float dt = engine().time().deltaTime();
    // `IdleStep` raises this flag, so the first frame of a new fight forgets the enemy of the last
    // one. It also arms `onceTimeIdle`, which sends a wild monster home after the fight.
    if (onceTimeEnemyNull) {
        enemy = nullptr;
        onceTimeIdle = true;
        onceTimeEnemyNull = false;
    }
    if (!enemy) {
        glm::vec3 from = PositionOf(gameObject());
        GameManager* gm = GameManager::Instance;
        // Our monsters measure from the player, so they go for what is nearest to the player
        // rather than to themselves.
        if (idTeam == 0 && gm != nullptr && gm->player) from = PositionOf(gm->player->gameObject());
        ChooseEnemy(!isInStadium, from);
    }

    timeBattle1 += dt;
    // The distance checks in this block run about five times a second instead of every frame.
    if (timeBattle1 >= 0.2f) {
        GameManager* gm = GameManager::Instance;
        // A wild monster gives up when no living member of our team is within `radiusCombat` of
        // its spawn point. The distance is taken from the point and not from the monster, so it
        // cannot be lured away. `IdleStep` starts fights by the same measure.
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
        // An enemy that got too far away is exchanged for the nearest one, here measured from the
        // monster itself and sorted by distance in the stadium too.
        if (enemy && glm::distance(PositionOf(*enemy), PositionOf(gameObject())) > kRechoiceDistance) {
            ChooseEnemy(true, PositionOf(gameObject()));
        }
        // Drops a fallen enemy; the next frame then picks another at the top of this step.
        if (Animal* foe = AnimalOf(enemy); foe != nullptr && foe->isDeath) enemy = nullptr;
        timeBattle1 = 0;
    }

    if (!enemy) {
        // `HandleAttack` clears `enemy` after a hit, so a short gap is normal. Only a full second
        // without an enemy ends the fight.
        timeEnemyNull += dt;
        if (timeEnemyNull >= 1.0f) {
            status = Status::Idle;
            timeEnemyNull = 0;
        }
        return;
    }
    timeEnemyNull = 0;

    // A stunned monster gives no orders for 0.75 s, and its attack timer stands still for that
    // time too.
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
    if (isSkill) {
        if (d <= kReach) {
            isReadyToSkill = true;
            // Set by `HandleLookAtTarget` when a turn is complete, so the first frame in reach
            // only starts the turn and the skill follows once it has finished.
            if (isFaceToTarget) {
                if (animator) animator->SetBool("IsAttack", true);
                timeAttack = 0;
                // What the skill does is left to the hook; this step plays the animation and
                // spends the charge.
                if (BattleHooks::Of(engine()).createSkill)
                    BattleHooks::Of(engine()).createSkill(*this, AnimalOf(enemy));
                skillPoint = 0;
                isSkill = false;
            }
            StopAndFace();
            return;
        }
        isReadyToSkill = false;
        // Makes `StopAndFace` act in the first frame in reach instead of waiting 0.45 s.
        timeBattle2 = 99;
        timeBattle3 += dt;
        // The order to chase is renewed every 0.2 s, since the enemy moves.
        if (timeBattle3 > 0.2f) {
            Chase(6);
            timeBattle3 = 0;
        }
    } else {
        if (d <= kReach) {
            isAttack = true;
            // Needs both the pause between blows, which `FixedUpdate` derives from `spd`, and a
            // finished turn toward the target.
            if (timeAttack >= maxTimeAttack && isFaceToTarget) {
                if (animator) animator->SetBool("IsAttack", true);
                timeAttack = 0;
                // The critical roll is made now, but the damage follows later from a coroutine,
                // when the animation reaches the blow.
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

void Animal::StopAndFace() {
    timeBattle2 += engine().time().deltaTime();
    // The 0.45 s between turns must stay longer than the 0.4 s a turn takes. Otherwise each turn
    // would be stopped before it could set `isFaceToTarget`, and the monster would not strike.
    if (timeBattle2 > 0.45f) {
        SetDestination(&gameObject());
        StopAgent();
        onceTime1 = true;
        // The old turn is stopped first; two at once would both write the rotation.
        StopRoutine(c1);
        c1 = StartRoutine(HandleLookAtTarget(target, 0.4f));
        timeBattle2 = 0;
    }
}

void Animal::StopAgent() {
    if (!navMeshAgent) return;
    // The zero speed is also what makes `MovementAnimation` choose the standing pose. `Chase`
    // undoes this with `Resume` and a new speed.
    navMeshAgent->speed = 0;
    navMeshAgent->SetVelocity(glm::vec3(0.0f));
    navMeshAgent->Stop();
}

void Animal::Chase(float v) {
    if (navMeshAgent) {
        navMeshAgent->Resume();
        navMeshAgent->speed = v;
    }
    // Lets the next idle stop act without its 0.25 s wait.
    time = 99;
    if (target) SetDestination(target.get());
    // Ends a turn in progress, which would otherwise go on rotating the monster while it walks.
    StopRoutine(c1);
}

engine::GameObject* Animal::HomePost() const {
    if (!pointSpawnAnimal) return nullptr;
    const auto& list = pointSpawnAnimal->listAnimal;
    // Posts are matched by position: the monster at index 2 of `listAnimal` belongs at child 2 of
    // the spawn point, so the two orders must agree. A monster that is not listed, or has no such
    // child, has no post.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &gameObject()) {
            return static_cast<int>(i) < pointSpawnAnimal->gameObject().childCount()
                       ? pointSpawnAnimal->gameObject().GetChild(static_cast<int>(i))
                       : nullptr;
        }
    }
    return nullptr;
}

void Animal::IdleStep() {
    const float dt = engine().time().deltaTime();
    if (status != Status::Idle) {
        // Any frame outside idle starts the count again, so the charge is lost only after three
        // idle seconds in a row.
        timeResetSkillPoint = 0;
        return;
    }
    timeResetSkillPoint += dt;
    if (timeResetSkillPoint >= 3.0f) {
        skillPoint = 0;
        timeResetSkillPoint = 0;
    }
    GameManager* gm = GameManager::Instance;
    const glm::vec3 here = PositionOf(gameObject());
    if (idTeam != 0) {
        // Runs once after a fight: the post becomes the target, and `onceTimeEnemyNull` makes the
        // next fight begin without the old enemy.
        if (onceTimeIdle) {
            onceTime3 = true;
            onceTimeEnemyNull = true;
            target = HomePost();
            onceTimeIdle = false;
        }
        timeIdle += dt;
        if (timeIdle >= 1.0f) {
            if (gm != nullptr && pointSpawnAnimal) {
                const glm::vec3 post = PositionOf(pointSpawnAnimal->gameObject());
                for (const auto& member : gm->myAnimals) {
                    if (member && !member->isDeath &&
                        glm::distance(PositionOf(member->gameObject()), post) <= radiusCombat) {
                        status = Status::Battle;
                    }
                }
            }
            target = HomePost();
            if (target) {
                // Setting off needs more than 0.65 and stopping less than 0.5. A monster standing
                // at 0.6 does neither, which keeps it from starting and stopping in turn.
                if (glm::distance(here, PositionOf(*target)) > 0.65f) {
                    onceTime3 = true;
                    // One order to walk is enough for the trip home; the flag is raised again on
                    // arrival.
                    if (onceTime1) {
                        Chase(6);
                        onceTime1 = false;
                    }
                }
                if (glm::distance(here, PositionOf(*target)) < 0.5f) {
                    if (onceTime3) {
                        SetDestination(target.get());
                        StopAgent();
                        StopRoutine(c1);
                        onceTime3 = false;
                    }
                    onceTime1 = true;
                }
            }
            timeIdle = 0;
        }
        return;
    }
    onceTimeEnemyNull = true;
    timeSetDestination += dt;
    // Allows a new order to walk about every quarter of a second, enough to follow a player who
    // keeps moving.
    if (timeSetDestination > 0.25f) {
        onceTime1 = true;
        timeSetDestination = 0;
    }
    if (!target) return;
    const float d = glm::distance(here, PositionOf(*target));
    // Follows beyond 4.7 and stops below 4.5; the gap between them prevents jitter at the edge.
    // The speed is 7 here against 6 in a fight.
    if (d > 4.7f && onceTime1) {
        Chase(7);
        onceTime1 = false;
    }
    if (d < 4.5f) {
        time += dt;
        // `Chase` leaves `time` at 99, so the first frame in range stops at once; after that the
        // turn toward the target starts anew every quarter of a second.
        if (time > 0.25f) {
            SetDestination(&gameObject());
            StopAgent();
            onceTime1 = true;
            StopRoutine(c1);
            c1 = StartRoutine(HandleLookAtTarget(target, 1.5f));
            time = 0;
        }
    }
}

void Animal::StadiumIdleStep() {
    time += engine().time().deltaTime();
    if (time > 0.25f) {
        // The monster becomes its own target and so stays in place. This step does not begin a
        // fight; `status` has to be changed from elsewhere.
        target = gameObject();
        SetDestination(&gameObject());
        StopAgent();
        onceTime1 = true;
        time = 0;
    }
}

void Animal::SetDestination(engine::GameObject* to) {
    if (to == nullptr) return;
    const glm::vec3 up = transform().up();
    // The ray starts 2 below the target and goes up along this monster's own up axis; the first
    // thing it hits gives the point to walk to.
    const glm::vec3 origin = PositionOf(*to) - up * 2.0f;
    engine::RaycastHit hit;
    engine::PhysicsWorld* world = engine().GetService<engine::PhysicsWorld>();
    const bool found =
        world != nullptr && world->Raycast(origin, up, std::numeric_limits<float>::infinity(), &hit);
    // Without a physics world or a hit the agent gets no new order, and `lastPoint` becomes the
    // world origin.
    if (found && navMeshAgent) navMeshAgent->SetDestination(hit.point);
    lastPoint = found ? hit.point : glm::vec3(0.0f);
}

// The goal is computed once, so a target that moves during the turn is not followed; callers start
// the turn again for that. `maxTime` must be above zero because it is a divisor.
engine::Routine Animal::HandleLookAtTarget(engine::ObjectRef lookTarget, float maxTime) {
    isFaceToTarget = false;
    const glm::quat start = transform().rotation();
    const glm::quat goal =
        lookTarget ? FacingRotation(PositionOf(gameObject()), PositionOf(*lookTarget), start) : start;
    float clock = 0;
    while (clock <= maxTime) {
        glm::quat from = transform().rotation();
        glm::quat to = goal;
        // A quaternion and its negative are the same rotation. Flipping the sign makes the blend
        // take the shorter way round.
        if (glm::dot(from, to) < 0) to = -to;
        // `from` is the present rotation and not the starting one, so each step covers a share of
        // what is left: at 0.2 of 0.4 s, half of the remaining turn. A blend of two quaternions is
        // not of unit length, hence the `normalize`.
        const float f = std::min(clock / maxTime, 1.0f);
        transform().SetRotation(glm::normalize(from * (1.0f - f) + to * f));
        clock += engine().time().fixedDeltaTime();
        co_await engine::NextFixedStep{};
    }
    // Not reached when the turn is stopped early, so an interrupted turn leaves the flag false and
    // holds back the next blow.
    isFaceToTarget = true;
}

// ---------------------------------------------------------------------------------------------
// Attacks and skills

bool Animal::RollCritical() {
    // Roll and threshold are kept as members so that the battle log can show why a blow was
    // critical.
    lastCriticalRoll = DrawRoll(engine().random());
    lastCriticalThreshold = Database::ReturnPercentCritical(ctr);
    return RollSucceeds(lastCriticalThreshold, lastCriticalRoll);
}

void Animal::DamageEnemyByAttack(bool isCritical) {
    Animal* foe = AnimalOf(enemy);
    if (foe == nullptr || foe->isDeath) return;
    // The roll is passed by value, because a later `RollCritical` may overwrite the members before
    // this blow is logged.
    StartRoutine(HandleAttack(isCritical, lastCriticalRoll, lastCriticalThreshold));
}

void Animal::DamageEnemyBySkill(bool isCritical, Animal* victim) {
    if (victim == nullptr || victim->isDeath) return;
    // The victim is named by the caller because a skill need not hit the current `enemy`. It
    // travels as a `Ref`, so the coroutine can notice that it has gone. `RollCritical` should have
    // been called just before, since its stored roll is what gets logged.
    StartRoutine(HandleSkillDamage(isCritical, lastCriticalRoll, engine::Ref<Animal>(victim)));
}

void Animal::Stun(Animal& victim) {
    victim.isStun = true;
    // Starts the count from zero, so a second blow during a stun lengthens it.
    victim.timeStun = 0;
    if (victim.animator) victim.animator->Play("Damage Normal");
}

void Animal::Knockback(Animal& victim) {
    auto* body = victim.gameObject().GetComponent<engine::Rigidbody>();
    if (body == nullptr) return;
    const glm::vec3 d = PositionOf(victim.gameObject()) - PositionOf(gameObject());
    const float len = glm::length(d);
    // Replaces the victim's velocity with 10 straight away from the attacker: an offset of (3, 0,
    // 4) has length 5 and gives (6, 0, 8). Two monsters on the same spot would mean a division by
    // zero, so that case sets zero.
    body->SetVelocity(len > 0 ? d / len * 10.0f : glm::vec3(0.0f));
}

namespace {

// Records both sides and the frame before the short wait, so the entry carries the moment of the
// blow and not the moment it is written. The callers fill in rolls, damage and remaining health.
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
    // The effect is placed at a named child of the monster; without that child it is left out.
    if (engine::GameObject* a = animal.gameObject().Find(anchor)) create(*a);
}

}  // namespace

engine::Routine Animal::HandleAttack(bool isCritical, float criticalRoll, float criticalThreshold) {
    while (!animator || animator->GetCurrentStateName() != "Attack Normal") co_await engine::NextFrame{};
    while (!animator || animator->normalizedTime() <= 0.3f) co_await engine::NextFrame{};
    // The enemy is looked up after the animation wait, so the blow meets whoever is the enemy at
    // that moment, or nobody.
    Animal* foe = AnimalOf(enemy);
    if (foe == nullptr) co_return;

    BattleLogEntry entry = EntryOf(*this, *foe, false);
    entry.criticalRoll = criticalRoll;
    entry.criticalThreshold = criticalThreshold;
    entry.critical = isCritical;
    // Evading is rolled when the blow lands, separately from the critical roll made at its start,
    // and depends on the defender's `spd`.
    entry.evadeRoll = DrawRoll(engine().random());
    entry.evadeThreshold = Database::ReturnPercentEvade(foe->spd);
    if (RollSucceeds(entry.evadeThreshold, entry.evadeRoll)) {
        entry.evaded = true;
        entry.elementFactor = 0;
        // A miss leaves the health alone and returns early: no stun, no charge for either side,
        // and `enemy` is kept.
        entry.hpLeft = std::max(0, foe->hp);
        BattleLog::Of(engine()).Append(entry);
        ShowHPLoss(*foe, DamageKind::Miss, -1);
        co_return;
    }
    Stun(*foe);
    co_await engine::Seconds{0.1f};
    // Read again because the enemy can vanish or change during the tenth of a second.
    foe = AnimalOf(enemy);
    if (foe == nullptr) co_return;

    // Both sides gain charge from a blow, the one who is hit more. The sum may pass 100;
    // `FixedUpdate` cuts it back.
    skillPoint += 10;
    foe->skillPoint += 15;
    const int effect = ReturnEffectElement(idElement, foe->idElement);
    const Damage damage = ComputeDamage(atk, effect, isCritical, false);
    ShowHPLoss(*foe, damage.kind, damage.value);
    // The health may drop below zero here: 12 less 30 is -18. The log records 0, and the
    // defender's own `Refresh` sets it to 0 and marks the death.
    foe->hp -= damage.value;
    // Written again because the monster found after the wait may not be the one the entry was made
    // for.
    entry.defenderKind = foe->idAnimal;
    entry.defenderTeam = foe->idTeam;
    entry.defenderSerial = foe->gameObject().serial();
    entry.elementFactor = ElementFactor(effect);
    entry.damage = damage.value;
    entry.hpLeft = std::max(0, foe->hp);
    BattleLog::Of(engine()).Append(entry);

    const BattleHooks& hooks = BattleHooks::Of(engine());
    if (isCritical) {
        ShowEffect(hooks.createCriticalEffect, *foe, "PositionCrit");
    } else {
        ShowEffect(hooks.createHitEffect, *foe, "PositionHit");
    }
    Knockback(*foe);
    co_await engine::Seconds{0.1f};
    // Makes `BattleStep` choose anew after each landed blow, so a closer monster can become the
    // next enemy.
    enemy = nullptr;
}

engine::Routine Animal::HandleSkillDamage(bool isCritical, float criticalRoll, engine::Ref<Animal> victim) {
    // There is no wait for an animation here, unlike in `HandleAttack`; the caller decides when
    // the skill strikes.
    if (!victim) co_return;
    BattleLogEntry entry = EntryOf(*this, *victim, true);
    entry.criticalRoll = criticalRoll;
    entry.criticalThreshold = Database::ReturnPercentCritical(ctr);
    entry.critical = isCritical;
    entry.evadeRoll = DrawRoll(engine().random());
    entry.evadeThreshold = Database::ReturnPercentEvade(victim->spd);
    if (RollSucceeds(entry.evadeThreshold, entry.evadeRoll)) {
        entry.evaded = true;
        entry.elementFactor = 0;
        entry.hpLeft = std::max(0, victim->hp);
        BattleLog::Of(engine()).Append(entry);
        ShowHPLoss(*victim, DamageKind::Miss, -1);
        co_return;
    }
    Stun(*victim);
    co_await engine::Seconds{0.1f};
    // The reference still means the same victim after the wait, so the names in the entry stay
    // valid and only its existence has to be checked.
    if (!victim) co_return;

    const int effect = ReturnEffectElement(idElement, victim->idElement);
    const Damage damage = ComputeDamage(atk, effect, isCritical, true);
    ShowHPLoss(*victim, damage.kind, damage.value);
    victim->hp -= damage.value;
    // Only the victim gains charge; the attacker gets none back from its own skill.
    victim->skillPoint += 15;
    entry.elementFactor = ElementFactor(effect);
    entry.damage = damage.value;
    entry.hpLeft = std::max(0, victim->hp);
    BattleLog::Of(engine()).Append(entry);

    const BattleHooks& hooks = BattleHooks::Of(engine());
    if (isCritical) ShowEffect(hooks.createCriticalEffect, *victim, "PositionCrit");
    // Shown in addition to the critical effect, whereas a normal blow shows one or the other.
    ShowEffect(hooks.createHitSkillEffect, *victim, "PositionCrit");
    Knockback(*victim);
    co_await engine::Seconds{0.1f};
}

// ---------------------------------------------------------------------------------------------
// Panel, saving, level-up and defeat

void Animal::DrawHP() {
    // A `maxHP` of zero gives an empty bar instead of a division by zero.
    if (hpBar)
        hpBar->fillAmount =
            maxHP > 0 ? std::clamp(static_cast<float>(hp) / static_cast<float>(maxHP), 0.0f, 1.0f) : 0.0f;
    SetText(hpText, std::to_string(hp) + "/" + std::to_string(maxHP));
}

void Animal::DrawSkill() {
    if (skillBar) skillBar->fillAmount = std::clamp(skillPoint / 100.0f, 0.0f, 1.0f);
}

void Animal::DrawRunes() {
    Database* db = Database::Instance;
    engine::GameObject* panel = PanelOf(gameObject());
    engine::GameObject* list = panel != nullptr ? panel->Find("ListRune") : nullptr;
    if (db == nullptr || list == nullptr) return;
    // The badge is the second child of a slot; a missing slot or badge gives null and is skipped.
    auto badgeOf = [&](int slot) -> engine::GameObject* {
        engine::GameObject* s = slot < list->childCount() ? list->GetChild(slot) : nullptr;
        return s != nullptr && s->childCount() > 1 ? s->GetChild(1) : nullptr;
    };
    // All badges go off first, so a rune that is no longer active disappears.
    for (int slot = 0; slot < 4; ++slot) {
        if (engine::GameObject* badge = badgeOf(slot)) badge->SetActive(false);
    }
    // Indexed by the number of the `Stat`, so the order HP, ATK, CTR, SPD has to match that enum.
    int* levels[4] = {&levelRuneHP, &levelRuneATK, &levelRuneCTR, &levelRuneSPD};
    int* values[4] = {&valueRuneHP, &valueRuneATK, &valueRuneCTR, &valueRuneSPD};
    for (Stat stat : kStats) {
        if (db->ReturnActiveRune(stat, idAnimal) != "OK") continue;
        const int i = static_cast<int>(stat);
        *levels[i] = db->ReturnLevelRune(stat, idAnimal);
        *values[i] = db->ReturnValueRune(stat, idAnimal);
        engine::GameObject* badge = badgeOf(i);
        // The level and value fields are filled by now, so they are right even for a panel without
        // badges.
        if (badge == nullptr) continue;
        badge->SetActive(true);
        if (badge->childCount() > 2) {
            if (auto* t = badge->GetChild(1)->GetComponent<engine::Text>())
                t->text = std::to_string(*levels[i] + 1);
            if (auto* t = badge->GetChild(2)->GetComponent<engine::Text>())
                t->text = std::to_string(*values[i]);
        }
    }
}

void Animal::EvolveDisplay() {
    if (evolve == tempEvolve) return;
    if (engine::GameObject* panel = PanelOf(gameObject()); panel != nullptr && panel->childCount() > 3) {
        engine::GameObject& stars = *panel->GetChild(3);
        for (int k = 0; k < stars.childCount(); ++k) {
            // Counted from zero: stage 0 lights one star and stage 2 lights three.
            if (stars.GetChild(k)->childCount() > 0) stars.GetChild(k)->GetChild(0)->SetActive(k <= evolve);
        }
    }
    // The two objects add up: at stage 2 both are on.
    if (evolveObject1) evolveObject1->SetActive(evolve >= 1);
    if (evolveObject2) evolveObject2->SetActive(evolve >= 2);
    tempEvolve = evolve;
}

int Animal::TeamSlot() const {
    Database* db = Database::Instance;
    if (db == nullptr) return -1;
    for (int slot = 0; slot < Database::kTeamSize; ++slot) {
        // Compares kinds, so the first slot holding this kind is the answer; -1 means not in the
        // team or no database.
        if (db->ReturnIDAnimalInTeam(slot) == idAnimal) return slot;
    }
    return -1;
}

void Animal::Refresh() {
    Database* db = Database::Instance;
    BattleHooks& hooks = BattleHooks::Of(engine());
    // Only our own monsters outside the stadium write health and experience back, so wounds from a
    // stadium match are not saved.
    const bool onField = idTeam == 0 && !isInStadium;
    if (hp != tempHp) {
        if (hp <= 0) {
            hp = 0;
            // Tells `DefeatStep` to do its one-time part. `tempHp` takes the corrected 0 below, so
            // this block does not run again next frame.
            onceTimeDeath = true;
            isDeath = true;
        }
        if (onField && db != nullptr) {
            db->SetCurrentHPAnimal(idAnimal, hp);
            if (hooks.updateUIAnimalInTeam) hooks.updateUIAnimalInTeam();
        }
        DrawHP();
        tempHp = hp;
    }
    if (onField && db != nullptr) {
        const int c = db->ReturnCurrentExpAnimal(idAnimal);
        if (tempExp != c) {
            const int d = Database::ReturnMaxExp(level);
            GameManager* gm = GameManager::Instance;
            if (gm != nullptr && gm->listAnimalInTeamUI) {
                engine::GameObject& cards = *gm->listAnimalInTeamUI;
                for (int slot = 0; slot < Database::kTeamSize && slot < cards.childCount(); ++slot) {
                    if (db->ReturnIDAnimalInTeam(slot) != idAnimal) continue;
                    engine::GameObject* bar = cards.GetChild(slot)->GetChild(3);
                    if (bar == nullptr || bar->childCount() < 2) continue;
                    if (auto* rect = bar->GetChild(1)->GetComponent<engine::RectTransform>()) {
                        // 212 is the width of a full bar: 50 of 200 points gives 53.
                        const float w = d > 0 ? 212.0f * static_cast<float>(c) / static_cast<float>(d) : 0.0f;
                        rect->sizeDelta = {std::clamp(w, 0.0f, 212.0f), 14.0f};
                    }
                }
            }
            if (c >= d) {
                if (db->ReturnLevelAnimal(idAnimal) < kTopLevel) {
                    db->HandleNewLevel(idAnimal);
                    level = db->ReturnLevelAnimal(idAnimal);
                    // A new level also restores full health, which is saved straight away below.
                    hp = maxHP = db->ReturnTotalHP(idAnimal);
                    atk = db->ReturnTotalATK(idAnimal);
                    ctr = db->ReturnTotalCTR(idAnimal);
                    spd = db->ReturnTotalSPD(idAnimal);
                    evolve = db->ReturnEvolveAnimal(idAnimal);
                    db->SetCurrentHPAnimal(idAnimal, hp);
                    if (hooks.updateUIAnimalInTeam) hooks.updateUIAnimalInTeam();
                    onceTimeLevelUpEffect = true;
                    db->SetCurrentExpAnimal(idAnimal, c - d);
                } else {
                    // At the top level the experience is held one point short of the limit, so it
                    // does not set off another level.
                    db->SetCurrentExpAnimal(idAnimal, d - 1);
                }
            }
            // Keeps the value from before the level-up, so what is left over counts as a change in
            // the next frame. With 250 points and a need of 100, this frame gains one level and
            // saves 150, and the next frame tests 150 against the new need.
            tempExp = c;
        }
    }
    if (onceTimeLevelUpEffect) {
        if (hooks.createLevelUpEffect) hooks.createLevelUpEffect(*this);
        onceTimeLevelUpEffect = false;
    }
    // From here on each label is redrawn only when its value differs from the copy made at the
    // last drawing, so other code may change the fields without calling the panel.
    if (skillPoint != tempSkillPoint) {
        DrawSkill();
        tempSkillPoint = skillPoint;
    }
    if (level != tempLevel) {
        SetText(levelText, std::to_string(level + 1));
        tempLevel = level;
    }
    if (atk != tempAtk) {
        SetText(atkText, std::to_string(atk));
        tempAtk = atk;
    }
    if (ctr != tempCtr) {
        SetText(ctrText, std::to_string(ctr));
        tempCtr = ctr;
    }
    if (spd != tempSpd) {
        SetText(spdText, std::to_string(spd));
        tempSpd = spd;
    }
    if (db != nullptr) {
        // The remembered texts are optional and start without a value, which differs from any
        // text, so the first pass draws the runes even if the database returns an empty one.
        std::optional<std::string>* remembered[4] = {&tempActiveRuneHP, &tempActiveRuneATK,
                                                     &tempActiveRuneCTR, &tempActiveRuneSPD};
        bool changed = false;
        std::array<std::string, 4> now;
        for (Stat stat : kStats) {
            const int i = static_cast<int>(stat);
            now[static_cast<std::size_t>(i)] = db->ReturnActiveRune(stat, idAnimal);
            changed = changed || *remembered[i] != now[static_cast<std::size_t>(i)];
        }
        if (changed) {
            DrawRunes();
            for (int i = 0; i < 4; ++i) *remembered[i] = now[static_cast<std::size_t>(i)];
        }
    }
}

void Animal::DefeatStep() {
    // This block runs once per death; the timer after it runs every frame until the monster
    // leaves.
    if (onceTimeDeath) {
        if (engine::GameObject* canvas = gameObject().Find("Canvas")) canvas->SetActive(false);
        SetDestination(&gameObject());
        StopAgent();
        if (animator) {
            animator->Play("Die", 0.0f);
            animator->SetInteger("animation", 8);
        }
        GameManager* gm = GameManager::Instance;
        Database* db = Database::Instance;
        BattleHooks& hooks = BattleHooks::Of(engine());
        if (isInStadium && gm != nullptr) {
            ScoreStadiumDefeat(*gm);
        } else if (!isInStadium && idTeam != 0 && db != nullptr) {
            engine::PreferenceStore& prefs = engine().prefs();
            prefs.WriteInt(keys::kCountRateGame, prefs.ReadInt(keys::kCountRateGame) + 1);
            int alive = 0;
            if (gm != nullptr) {
                for (const auto& member : gm->myAnimals) alive += (member && !member->isDeath) ? 1 : 0;
            }
            // Guards the division below when nobody in the team is standing.
            if (alive == 0) alive = 1;
            const bool doubled = prefs.ReadText(keys::kX2Claim) == keys::kFlagOn;
            // The division drops the remainder: 100 points among three give 33 each. Doubling
            // comes afterwards and gives 66, not 67.
            int share = Database::ReturnExpReceive(level) / alive;
            if (doubled) share *= 2;
            if (gm != nullptr) {
                for (const auto& member : gm->myAnimals) {
                    if (!member || member->isDeath) continue;
                    const int c = db->ReturnCurrentExpAnimal(member->idAnimal);
                    // Called before the new total is saved, and told whether the share fills the
                    // bar. The level-up itself happens in the member's own `Refresh`, which sees
                    // the changed total.
                    if (hooks.showExpAnimalReceive) {
                        hooks.showExpAnimalReceive(*member, share,
                                                   c + share >= Database::ReturnMaxExp(member->level),
                                                   member->TeamSlot());
                    }
                    db->SetCurrentExpAnimal(member->idAnimal, c + share);
                }
            }
            int gold = Database::ReturnGoldReceive(level);
            if (doubled) gold *= 2;
            // With a hook set, the gold is handed to it and not added here; otherwise it goes
            // straight into the database.
            if (hooks.createGoldReceiveElement) {
                hooks.createGoldReceiveElement(gold);
            } else {
                db->SetGold(db->ReturnGold() + gold);
            }
            if (hooks.updateUIAnimalInTeam) hooks.updateUIAnimalInTeam();
        } else if (!isInStadium && idTeam == 0 && gm != nullptr) {
            bool allDown = true;
            for (const auto& member : gm->myAnimals) {
                // This monster already has `isDeath` set, so it counts as down in the check for
                // the last one standing.
                if (member && !member->isDeath) allDown = false;
            }
            if (allDown) {
                if (gm->player) gm->player->isStop = true;
                gm->TranstationEndScene();
            }
        }
        onceTimeDeath = false;
    }
    timeDeath += engine().time().deltaTime();
    // Leaves two seconds for the fall. Wild and stadium monsters are then destroyed, while our own
    // on the map are only switched off and keep their object.
    if (timeDeath >= 2.0f) {
        timeDeath = 0;
        if (isInStadium || idTeam != 0) {
            engine().Destroy(gameObject());
        } else {
            gameObject().SetActive(false);
        }
    }
}

// A knock-out in the stadium: the fallen monster's card in its side's roster is marked, and the
// other side scores. A trainer's monster is worth its gold to the match's purse; one of ours, 5.
void Animal::ScoreStadiumDefeat(GameManager& gm) {
    engine::GameObject* canvas = gm.mainCanvas.get();
    // Passes null through, so a chain of lookups ends quietly at the first missing part of the
    // canvas.
    auto child = [](engine::GameObject* o, int i) -> engine::GameObject* {
        return o != nullptr && i >= 0 && i < o->childCount() ? o->GetChild(i) : nullptr;
    };
    const bool trainerSide = idTeam == 1;
    engine::GameObject* roster = child(child(canvas, 0), trainerSide ? 1 : 0);
    if (engine::GameObject* marker = child(child(roster, idPosInTeam), 4)) marker->SetActive(true);
    // A reference into the manager, so the increment below is kept there. Team 1's counter grows
    // when a monster of team 1 falls.
    int& score = trainerSide ? gm.countScoreTeam1 : gm.countScoreTeam2;
    score += 1;
    if (engine::GameObject* label = child(child(canvas, 3), trainerSide ? 1 : 2)) {
        if (auto* text = label->GetComponent<engine::Text>()) text->text = std::to_string(score);
    }
    gm.goldResult += trainerSide ? Database::ReturnGoldReceive(level) : 5;
}

// The reflector knows the fields by these strings, so a member can be renamed freely as long as
// its string stays. The `temp...` copies and the `timeBattle` timers are working state and are not
// listed.
void Animal::Reflect(engine::Reflector& r) {
    r.Field("nameAnimal", nameAnimal);
    r.Field("idAnimal", idAnimal);
    r.Field("idTeam", idTeam);
    r.Field("typeElement", typeElement);
    r.Field("idElement", idElement);
    r.Field("level", level);
    r.Field("evolve", evolve);
    r.Field("hp", hp);
    r.Field("maxHP", maxHP);
    r.Field("atk", atk);
    r.Field("ctr", ctr);
    r.Field("spd", spd);
    r.Field("levelRuneHP", levelRuneHP);
    r.Field("valueRuneHP", valueRuneHP);
    r.Field("levelRuneATK", levelRuneATK);
    r.Field("valueRuneATK", valueRuneATK);
    r.Field("levelRuneCTR", levelRuneCTR);
    r.Field("valueRuneCTR", valueRuneCTR);
    r.Field("levelRuneSPD", levelRuneSPD);
    r.Field("valueRuneSPD", valueRuneSPD);
    r.Field("target", target);
    r.Field("enemy", enemy);
    r.Field("status", status);
    r.Field("time", time);
    r.Field("onceTime1", onceTime1);
    r.Field("onceTime2", onceTime2);
    r.Field("onceTime3", onceTime3);
    r.Field("timeAttack", timeAttack);
    r.Field("maxTimeAttack", maxTimeAttack);
    r.Field("skillPoint", skillPoint);
    r.Field("isSkill", isSkill);
    r.Field("isAttack", isAttack);
    r.Field("isReadyToSkill", isReadyToSkill);
    r.Field("isStun", isStun);
    r.Field("timeStun", timeStun);
    r.Field("isFaceToTarget", isFaceToTarget);
    r.Field("pointSpawnAnimal", pointSpawnAnimal);
    r.Field("radiusCombat", radiusCombat);
    r.Field("isInStadium", isInStadium);
    r.Field("idPosInTeam", idPosInTeam);
    r.Field("isDeath", isDeath);
    r.Field("hpBar", hpBar);
    r.Field("skillBar", skillBar);
    r.Field("hpText", hpText);
    r.Field("levelText", levelText);
    r.Field("nameText", nameText);
    r.Field("atkText", atkText);
    r.Field("ctrText", ctrText);
    r.Field("spdText", spdText);
    r.Field("isLessUI", isLessUI);
    r.Field("evolveObject1", evolveObject1);
    r.Field("evolveObject2", evolveObject2);
    r.Field("onceTimeDeath", onceTimeDeath);
    r.Field("timeDeath", timeDeath);
}

}  // namespace game
