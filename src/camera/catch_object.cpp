// The device's arrival at the monster and the end of a catch.
#include "camera/catch_object.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "world/game_manager.h"

namespace game {

namespace {

constexpr float kFinishDelay = 0.75f;
constexpr float kShrinkSeconds = 1.0f;

void Show(const engine::ObjectRef& o) {
    if (o) o->SetActive(true);
}

}  // namespace

void CatchObject::OnAnimationEvent(std::string_view name) {
    if (name == "Catch") Catch();
}

void CatchObject::Catch() {
    isStartShake = true;
    if (animalCatch) animalCatch->SetActive(false);
    Show(effectCatch);
}

void CatchObject::Finish() {
    Show(effectFinish);
    StartRoutine(HandleFinish());
}

engine::Routine CatchObject::HandleFinish() {
    co_await engine::Seconds{kFinishDelay};
    // Over one second of physics steps the device sinks to the ground and shrinks to nothing, each
    // step covering the fraction clock / 1 of what is left. The clock is counted in whole steps so
    // that the last step falls exactly on 1 s and lands on the goal.
    // The length is positive, so adding a half rounds to the nearest microsecond.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    const auto limitUs = static_cast<long long>(kShrinkSeconds * 1e6f + 0.5f);
    for (long long k = 0; k * engine::Time::kFixedStepUs <= limitUs; ++k) {
        const float clock = static_cast<float>(k) * engine::Time::kFixedDeltaTime;
        const float fraction = std::clamp(clock / kShrinkSeconds, 0.0f, 1.0f);
        engine::Transform& t = transform();
        t.localScale += (glm::vec3(0.0f) - t.localScale) * fraction;
        const glm::vec3 at = t.position();
        t.SetPosition(at + (glm::vec3(at.x, 0.0f, at.z) - at) * fraction);
        co_await engine::NextFixedStep{};
    }
    if (GameManager::Instance != nullptr) GameManager::Instance->ReturnFromCatch();
    // The device stays where it sank, at zero scale; the caught monster goes.
    if (animalCatch) engine().Destroy(*animalCatch);
}

void CatchObject::Reflect(engine::Reflector& r) {
    r.Field("animalCatch", animalCatch);
    r.Field("effectCatch", effectCatch);
    r.Field("effectFinish", effectFinish);
    r.Field("isStartShake", isStartShake);
}

}  // namespace game
