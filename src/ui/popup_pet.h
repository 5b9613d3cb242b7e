// The team and rune panel: four team slots, the details of the monster in the selected slot, a
// scrolling list with one card per caught kind, and the small panels that unlock and upgrade runes
// for gold or for a rewarded ad. Every opening rebuilds the cards and selects slot 0; every change
// of the team rebuilds the field team that walks with the player.
//
// Layout the panel keeps (by name, under the panel body "Panel"): "Slots/Slot0".."Slot3", each with
// "Card", "Highlight" and "Empty"; "Detail" with "Level", "Stars", "Elements", "Power", the stat rows
// "HP", "ATK", "CTR", "SPD" (each "Total" and "Stars"), the rune buttons "Rune0".."Rune3" (each
// "Badge" with "Level" and "Bonus"), "HPBar" and "ExpBar" (each "Fill" and "Text"). A card (a team
// slot's or one of the catalogue) holds "Avatar", "Power", "Elements", "Level", "Stars" and, in the
// catalogue, "InTeam". A rune panel's body holds "ButtonGold" (its label "Price"), "ButtonAd" and, for
// upgrades, "LevelText".
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/object.h"

namespace engine {
class Operations;
}  // namespace engine

namespace game {

class PopupPet final : public engine::BehaviourOf<PopupPet> {
public:
    static constexpr const char* kTypeName = "PopupPet";
    // Binds this class's operations by their names ("PopupPet.Operation"), for scenes and the runner.
    static void BindOperations(engine::Operations& ops);

    static constexpr int kUnlockPrice = 1500;
    // The highest rune level index the upgrade panel still raises from.
    static constexpr int kLastUpgradeLevel = 13;
    static constexpr float kCardScale = 0.105f;

    int currentIDSlot = 0;
    engine::ObjectRef listContentAnimal;
    std::vector<engine::ObjectRef> listButtonAnimalCatched;
    std::vector<engine::ObjectRef> listUnlockRuneUI;
    std::vector<engine::ObjectRef> listUpgradeRuneUI;
    bool isForAdReward = false;
    // The root whose children are the display models of the preview, one per kind; none shows
    // nothing.
    engine::ObjectRef listAnimalUI;
    // The preview rig's camera: it draws the shown model into the preview's texture only while the
    // panel is open, and costs nothing otherwise.
    engine::ObjectRef previewCamera;

    void ButtonAnimalInTeam(int idSlot);
    void ButtonChooseAnimal(int idAnimal);
    void RemoveAnimal();
    void ShowUnlockPanel(int type);
    void ShowUpgradePanel(int type);
    void BuyToUnlockRune(int type);
    void WatchAdToUnlockRune(int type);
    void BuyToUpgradeRune(int type);
    void WatchAdToUpgradeRune(int type);

    // The upgrade price from rune level index `level`.
    static int UpgradePrice(int level) { return 100 * level + 100; }

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::GameObject* Body() const;
    engine::GameObject* Slot(int idSlot) const;
    void FillCard(engine::GameObject& card, int idAnimal) const;
    void FillDetail(int idAnimal) const;
    void ShowPreview(int idAnimal) const;
    void ShowRunePanel(int type);
    void ClosePanel(const std::vector<engine::ObjectRef>& panels, int type) const;
    void PlaceCards() const;
};

}  // namespace game
