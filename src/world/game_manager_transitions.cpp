// The black image that covers every scene change and the respawn: a fade-in, a fade to black that
// tells waiting code when the screen is black, and a fade to black that then loads a scene.
#include <algorithm>

#include "platform/engine.h"
#include "platform/ui/image.h"
#include "world/game_manager.h"
#include "world/sound_manager.h"

namespace game {

namespace {
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

void GameManager::SetTransitionAlpha(float alpha) {
    bgTranstation->color.a = alpha;
}

engine::Routine GameManager::TranstationStartScene(float time) {
    const int fade = ++fadeSerial;
    engine::GameObject& image = bgTranstation->gameObject();
    image.SetActive(true);
    SetTransitionAlpha(1);
    co_await engine::Seconds{0.5f};
    if (fade != fadeSerial) co_return;

    image.SetActive(true);
    SetTransitionAlpha(1);
    float t = 0;
    co_await engine::NextFrame{};

    // Two fades writing the opacity against each other would never end: the newer one wins.
    while (fade == fadeSerial && bgTranstation->color.a > 0) {
        t += engine().time().deltaTime();
        SetTransitionAlpha(Lerp(1, 0, t / time));
        co_await engine::NextFrame{};
    }
    if (fade == fadeSerial) image.SetActive(false);
}

void GameManager::TranstationEndScene() {
    StartRoutine(HandleTranstationEndScene(1));
}

engine::Routine GameManager::HandleTranstationEndScene(float time) {
    const int fade = ++fadeSerial;
    bgTranstation->gameObject().SetActive(true);
    SetTransitionAlpha(0);
    co_await engine::Seconds{0.5f};

    float t = 0;
    while (bgTranstation->color.a < 1) {
        if (fade != fadeSerial) co_return;
        t += engine().time().deltaTime();
        SetTransitionAlpha(Lerp(0, 1, t / time));
        co_await engine::NextFrame{};
    }
    if (fade == fadeSerial) isDoneTranstationEndScene = true;
}

engine::Routine GameManager::TranstationEndSceneIEnumerator(float time, std::string nameScene) {
    const int fade = ++fadeSerial;
    float t = 0;
    bgTranstation->gameObject().SetActive(true);
    SetTransitionAlpha(0);
    co_await engine::NextFrame{};

    for (;;) {
        if (fade != fadeSerial) co_return;
        // The fraction is clamped, so alpha reaches exactly 1 once t >= time.
        if (bgTranstation->color.a == 1.0f) {
            engine().LoadScene(nameScene);
            co_return;
        }
        t += engine().time().deltaTime();
        SetTransitionAlpha(Lerp(0, 1, t / time));
        co_await engine::NextFrame{};
    }
}

void GameManager::ButtonReturnHome() {
    engine().time().timeScale = 1;
    StartRoutine(TranstationEndSceneIEnumerator(1, "Gameplay"));
    SoundManager::ClickRight();
}

}  // namespace game
