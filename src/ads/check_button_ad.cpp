#include "ads/check_button_ad.h"

#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "profile/profile_keys.h"

namespace game {

void CheckButtonAd::Awake() {
    if (!button) button = gameObject().GetComponent<engine::Button>();
}

void CheckButtonAd::Update() {
    const bool adReady = engine().prefs().ReadText(keys::kRequestRewardAds) == keys::kFlagOn;
    time += engine().time().deltaTime();
    if (time > 0.2f) {
        if (button) button->interactable = adReady && (!condition || condition());
        time = 0;
    }
    // Only in the frames whose sum falls between 0.18 s and 0.2 s.
    if (statusRewardAd && time > 0.18f) statusRewardAd->color = adReady ? greenColor : redColor;
}

void CheckButtonAd::Reflect(engine::Reflector& r) {
    r.Field("button", button);
    r.Field("statusRewardAd", statusRewardAd);
    r.Field("redColor", redColor);
    r.Field("greenColor", greenColor);
    r.Field("time", time);
}

}  // namespace game
