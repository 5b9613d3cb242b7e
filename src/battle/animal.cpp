// Animal's hooks and its order of steps: the registry of active monsters, the set-up before the
// first frame, the per-frame and per-physics-step order, the movement animation with the
// destination refresh, and the idle steps. The fight, the panel and the defeat are in the other
// animal_*.cpp files (see animal.h).
#include "battle/animal.h"

#include <memory>

#include "battle/animal_registry.h"
#include "battle/battle_hooks.h"
#include "battle/point_spawn_animal.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "profile/database.h"
#include "profile/runes_by_area.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace game {

BattleHooks& BattleHooks::Of(engine::Engine& e) {
    if (BattleHooks* hooks = e.GetService<BattleHooks>()) return *hooks;
    return e.SetService(std::make_shared<BattleHooks>());
}

namespace {

glm::vec3 PositionOf(const engine::GameObject& o) {
    return o.transform().position();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The registry of active monsters

// A monster deactivated while the engine holds its hooks (during a copy or a scene build) gets no
// OnDisable; it must not stay listed once it is gone.
Animal::~Animal() {
    if (AnimalRegistry* registry = engine().GetService<AnimalRegistry>()) registry->Remove(*this);
}

void Animal::OnEnable() {
    AnimalRegistry::Of(engine()).Add(*this);
}

void Animal::OnDisable() {
    AnimalRegistry::Of(engine()).Remove(*this);
}

void Animal::OnDestroy() {
    AnimalRegistry::Of(engine()).Remove(*this);
}

std::vector<Animal*> Animal::ActiveAnimals(const engine::Engine& e) {
    std::vector<Animal*> out;
    const AnimalRegistry* registry = e.GetService<AnimalRegistry>();
    if (registry == nullptr) return out;
    for (Animal* a : registry->animals()) {
        if (a->isActiveAndEnabled()) out.push_back(a);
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
    if (!isInStadium && gm != nullptr && gm->player) target = gm->player->gameObject();
    onceTime1 = true;
    time = 99;
    if (navMeshAgent) navMeshAgent->speed = 0;

    FindPanelParts();
    SetUpStats();
    SetUpPanel();

    if (status == Status::Catch) {
        // A catch-point monster neither collides nor walks.
        for (const auto& c : gameObject().components()) {
            if (auto* collider = dynamic_cast<engine::Collider*>(c.get())) collider->SetEnabled(false);
        }
        if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->isKinematic = true;
        if (navMeshAgent) navMeshAgent->Stop();
    }
}

void Animal::SetUpStats() {
    Database* db = Database::Instance;
    if (db == nullptr) return;
    GameManager* gm = GameManager::Instance;
    const bool stadiumGame = gm != nullptr && gm->typeGame == GameManager::TypeGame::Stadium;
    if (idTeam != 0) {
        if (!isInStadium) {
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
        if (newSign)
            newSign->SetActive(status != Status::Catch && db->ReturnIsCatchedAnimal(idAnimal) != "OK");
    } else {
        hp = stadiumGame ? db->ReturnTotalHP(idAnimal) : db->ReturnCurrentHPAnimal(idAnimal);
        maxHP = db->ReturnTotalHP(idAnimal);
        atk = db->ReturnTotalATK(idAnimal);
        ctr = db->ReturnTotalCTR(idAnimal);
        spd = db->ReturnTotalSPD(idAnimal);
        level = db->ReturnLevelAnimal(idAnimal);
        evolve = db->ReturnEvolveAnimal(idAnimal);
        if (newSign) newSign->SetActive(false);
        tempExp = db->ReturnCurrentExpAnimal(idAnimal);
    }
    idElement = db->ReturnTypeElement(idAnimal);
    if (idElement >= 0 && idElement <= 4) typeElement = static_cast<TypeElement>(idElement);
}

// ---------------------------------------------------------------------------------------------
// Every frame

void Animal::Update() {
    EvolveDisplay();
    if (status == Status::Catch) return;
    if (isDeath) {
        DefeatStep();
        return;
    }
    Refresh();
    MovementAnimation();
    DestinationRefresh();
    if (!isInStadium) {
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
    maxTimeAttack = Database::ReturnSpeedAttack(spd);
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
    if (navMeshAgent && navMeshAgent->speed > 0) {
        if (glm::length(navMeshAgent->velocity()) < 4.0f) {
            wanted = 1;
            onceTime2 = true;
        } else {
            wanted = 2;
            onceTime2 = false;
        }
    }
    if (animator->GetInteger("animation") != wanted) animator->SetInteger("animation", wanted);
}

void Animal::DestinationRefresh() {
    if (!animator) return;
    const int a = animator->GetInteger("animation");
    if (a != 1 && a != 2) return;
    auto reAim = [this] {
        if (target) {
            SetDestination(target.get());
        } else if (isInStadium) {
            status = Status::Idle;
        }
    };
    if (glm::distance(PositionOf(gameObject()), lastPoint) < 0.5f) {
        reAim();
    } else if (onceTime2) {
        reAim();
        onceTime2 = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Idle steps

engine::GameObject* Animal::HomePost() const {
    if (!pointSpawnAnimal) return nullptr;
    const auto& list = pointSpawnAnimal->listAnimal;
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
                if (glm::distance(here, PositionOf(*target)) > 0.65f) {
                    onceTime3 = true;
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
    if (timeSetDestination > 0.25f) {
        onceTime1 = true;
        timeSetDestination = 0;
    }
    if (!target) return;
    const float d = glm::distance(here, PositionOf(*target));
    if (d > 4.7f && onceTime1) {
        Chase(7);
        onceTime1 = false;
    }
    if (d < 4.5f) {
        time += dt;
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
        target = gameObject();
        SetDestination(&gameObject());
        StopAgent();
        onceTime1 = true;
        time = 0;
    }
}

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
