// The character shop: the player browses the 22 characters one at a time in a 3D preview, buys the
// ones not owned yet for 10 gems or for a rewarded ad, and walks as whichever owned character the
// panel shows: there is no choose button, showing an owned character makes it the current one.
//
// The panel keeps (scene data): the preview rig's model root, one hidden child per character in
// character order, and its camera, which draws only while the panel is open; the owned mark; the buy
// area with the gem button and the ad button ("ButtonAd"); the next and previous buttons; and the
// label that tells which character of the 22 is shown.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/object.h"

namespace engine {
class Button;
class Operations;
class Text;
}  // namespace engine

namespace game {

class PopupCharacter final : public engine::BehaviourOf<PopupCharacter> {
public:
    static constexpr const char* kTypeName = "PopupCharacter";
    // Binds this class's operations by their names ("PopupCharacter.Operation"), for scenes, the
    // runner and the ad reward.
    static void BindOperations(engine::Operations& ops);

    static constexpr int kPrice = 10;

    int idCharacter = 0;
    int maxCharacter = 22;
    // The next BuyCharacter is an ad's reward and costs nothing.
    bool isForAdReward = false;

    // ---- set with the scene
    engine::ObjectRef listCharacterUI;
    engine::ObjectRef previewCamera;
    engine::ObjectRef ownedMark;
    engine::ObjectRef buyArea;
    engine::Ref<engine::Button> buttonGem;
    engine::Ref<engine::Button> buttonAd;
    engine::Ref<engine::Button> buttonNext;
    engine::Ref<engine::Button> buttonPrevious;
    engine::Ref<engine::Text> numberText;

    void UpdateUI(int id);
    void Next();
    void Previous();
    void BuyCharacter(int id);
    void WatchAdToBuyCharacter(int id);

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(engine::Reflector& r) override;
};

}  // namespace game
