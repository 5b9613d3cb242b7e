// The short notice over the play screen for a catch, a fainted team, a level-up and an evolution.
// It writes its texts through the NotificationText on its own object, shows its banner for a few
// seconds of game time and hides it again. It dims nothing and catches no touch, so play goes on
// under it; a new notice replaces the one showing and starts its time again.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace engine {
class Operations;
}  // namespace engine

namespace game {

class NoticeToast final : public engine::BehaviourOf<NoticeToast> {
public:
    static constexpr const char* kTypeName = "NoticeToast";
    // Binds this class's operations by their names ("NoticeToast.Operation"), for scenes and the runner.
    static void BindOperations(engine::Operations& ops);

    // The playing scene's notice, if it has one.
    static NoticeToast* Instance;

    engine::ObjectRef banner;  // shown while a notice is up
    float timeShow = 3.0f;     // seconds a notice stays
    float timeLeft = 0;        // seconds the notice showing now has left

    void Show(const std::string& title, const std::string& content);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
};

// Shows a notice in the playing scene; a scene without one (the stadium, a test scene) shows nothing.
void ShowNotice(const std::string& title, const std::string& content);

}  // namespace game
