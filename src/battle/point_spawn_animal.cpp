// A spawn point's cycle: a group out, all gone, perhaps a catch offer of an uncaught kind for 10 s,
// then 60 s of quiet and a new group.
#include "battle/point_spawn_animal.h"

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/transform.h"
#include "profile/database.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace game {

namespace {

constexpr float kCheckPeriod = 1.0f;
constexpr float kCatchOffer = 10.0f;
constexpr float kWaitToSpawn = 60.0f;

bool IsCaught(int idAnimal) {
    return Database::Instance->ReturnIsCatchedAnimal(idAnimal) == "OK";
}

// The catchable monster of an offer stands at post 0.
void CreateCatchableAtFirstPost(PointSpawnAnimal& point, int idAnimal) {
    engine::GameObject* post = point.gameObject().GetChild(0);
    if (post != nullptr && GameManager::Instance != nullptr) {
        GameManager::Instance->CreateAnimalEnemyForCatch(idAnimal, post->transform().position(), point);
    }
}

}  // namespace

// `slot` counts from 1 and must lie in 1 to 4, since the array is indexed without a check. The
// area number fills the tens and the slot's position the ones: position 3 in area 2 looks up 23.
// An empty slot returns before the database is asked.
int PointSpawnAnimal::ReturnKindOfSlot(int slot) const {
    const int slots[4] = {idAnimalInArea1, idAnimalInArea2, idAnimalInArea3, idAnimalInArea4};
    const int s = slots[slot - 1];
    if (s == -1) return -1;
    return Database::Instance->ReturnIDAnimalEnemyInArea(s + idArea * 10);
}

// A first-game point starts nothing here beyond removing itself when slot 1's kind is already
// caught; Update drives it from then on. For other points isCatch, a reflected field, decides
// whether they begin with a group or with an offer.
void PointSpawnAnimal::Start() {
    engine::GameObject* triggerCatch = gameObject().Find("TriggerCatch");
    if (isForFirstGame) {
        if (IsCaught(ReturnKindOfSlot(1))) engine().Destroy(gameObject());
        return;
    }
    listAnimal.clear();
    if (!isCatch) {
        if (triggerCatch != nullptr) triggerCatch->SetActive(false);
        StartRoutine(SpawnGroup());
        return;
    }
    // A catch point offers the uncaught kind of its highest-numbered slot from the start.
    int kind = -1;
    for (int slot = 1; slot <= 4; ++slot) {
        const int k = ReturnKindOfSlot(slot);
        if (k != -1 && !IsCaught(k)) kind = k;
    }
    if (triggerCatch != nullptr) triggerCatch->SetActive(kind != -1);
    if (kind != -1) CreateCatchableAtFirstPost(*this, kind);
}

// Spread over about 0.3 s: three pauses of 0.1 s, taken after empty slots as well, and none after
// slot 4. A slot whose post is missing is passed over.
engine::Routine PointSpawnAnimal::SpawnGroup() {
    for (int slot = 1; slot <= 4; ++slot) {
        const int kind = ReturnKindOfSlot(slot);
        if (kind != -1 && GameManager::Instance != nullptr) {
            if (engine::GameObject* post = gameObject().GetChild(slot - 1)) {
                GameManager::Instance->CreateAnimalEnemy(kind, post->transform().position(), *this);
            }
        }
        if (slot < 4) co_await engine::Seconds{0.1f};
    }
}

void PointSpawnAnimal::Update() {
    engine::GameObject* triggerCatch = gameObject().Find("TriggerCatch");
    const float dt = engine().time().deltaTime();

    // 1. Once a second: is the whole list gone?
    time += dt;
    if (time > kCheckPeriod) {
        countNull = 0;
        for (const engine::ObjectRef& entry : listAnimal) {
            if (!entry) ++countNull;
        }
        // An empty list also counts as gone, 0 of 0, so a point with no filled slots still reaches
        // a decision.
        if (countNull == static_cast<int>(listAnimal.size())) isCheckCatch = true;
        time = 0;
    }

    // 2. Decide the next phase: an offer of the highest-numbered uncaught kind, or the wait.
    if (isCheckCatch) {
        idAnimalToCatch = -1;
        // The last match wins: with uncaught kinds in slots 1 and 3, slot 3's is offered.
        for (int slot = 1; slot <= 4; ++slot) {
            const int kind = ReturnKindOfSlot(slot);
            if (kind != -1 && !IsCaught(kind)) idAnimalToCatch = kind;
        }
        // An offer that ran out has left isCancelCatch set, which sends this decision to the wait
        // even though an uncaught kind remains. Repeated decisions during the wait do not restart
        // timeWaitingToSpawn.
        if (idAnimalToCatch == -1 || isCancelCatch) {
            isWaitingToSpawn = true;
            isCatch = false;
        } else {
            onceTimeSpawnToCatch = true;
            isCatch = true;
        }
        isCheckCatch = false;
    }

    // 3. The phase itself.
    if (isCatch) {
        // Done once per decision. The list is cleared before the offer is created so that no
        // reference of the gone group stays at the front, the entry the timeout below destroys.
        if (onceTimeSpawnToCatch) {
            listAnimal.clear();
            if (triggerCatch != nullptr) triggerCatch->SetActive(true);
            CreateCatchableAtFirstPost(*this, idAnimalToCatch);
            onceTimeSpawnToCatch = false;
        }
        const bool playerInCatch = GameManager::Instance != nullptr && GameManager::Instance->player &&
                                   GameManager::Instance->player->isCatch;
        // The offer's clock pauses while the player's isCatch is on and then carries on from where
        // it stood. A first-game offer never runs out.
        if (!isForFirstGame && !playerInCatch) {
            timeCatch += dt;
            if (timeCatch >= kCatchOffer) {
                if (!listAnimal.empty() && listAnimal.front()) engine().Destroy(*listAnimal.front());
                if (triggerCatch != nullptr) triggerCatch->SetActive(false);
                // isCatch stays true for now; the next check that finds the list gone reads this
                // flag and switches to the wait.
                isCancelCatch = true;
                timeCatch = 0;
            }
        }
    } else if (isForFirstGame) {
        if (IsCaught(ReturnKindOfSlot(1))) {
            engine().Destroy(gameObject());
            return;
        }
        // This alone creates no monster: onceTimeSpawnToCatch is set by the next decision, once a
        // check finds the list gone. Clearing isCancelCatch keeps that decision from choosing the
        // wait.
        isCatch = true;
        isWaitingToSpawn = false;
        isCancelCatch = false;
    } else if (isWaitingToSpawn) {
        timeWaitingToSpawn += dt;
        if (timeWaitingToSpawn > kWaitToSpawn) {
            listAnimal.clear();
            if (triggerCatch != nullptr) triggerCatch->SetActive(false);
            StartRoutine(SpawnGroup());
            // Reset with the new group, so that its end can lead to an offer again.
            isCancelCatch = false;
            timeWaitingToSpawn = 0;
            isWaitingToSpawn = false;
        }
    }
}

}  // namespace game
