// The character shop's operations: opening on the current character, browsing with wrap-around,
// and buying for gems or through a rewarded ad.
#include "ui/popup_character.h"

#include <string>
#include <utility>

#include "ads/reward_ad_request.h"
#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "profile/database.h"
#include "profile/profile_keys.h"
#include "world/game_manager.h"
#include "world/player.h"
#include "world/sound_manager.h"

namespace game {

namespace {

// The reward selector of a character bought through an ad.
constexpr int kRewardCharacter = 4;

// Replaces the button's run-time action with `action`.
template <class F>
void Wire(const engine::Ref<engine::Button>& button, F action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
}

}  // namespace

void PopupCharacter::OnEnable() {
    if (previewCamera) previewCamera->SetActive(true);
    if (Database::Instance == nullptr) return;
    idCharacter = Database::Instance->ReturnCurrentIDCharacter();
    UpdateUI(idCharacter);
}

void PopupCharacter::OnDisable() {
    if (previewCamera) previewCamera->SetActive(false);
}

void PopupCharacter::UpdateUI(int id) {
    Database* db = Database::Instance;
    if (db == nullptr) return;
    // 1. Only this character's preview shows.
    if (listCharacterUI) {
        for (int k = 0; k < listCharacterUI->childCount(); ++k)
            listCharacterUI->GetChild(k)->SetActive(k == id);
    }
    if (numberText) numberText->text = std::to_string(id + 1) + " / " + std::to_string(maxCharacter);

    // 2. An owned character is walked as at once; 3. one not owned yet can be bought.
    const bool owned = db->ReturnIsOwnedCharacter(id) == keys::kFlagOn;
    if (ownedMark) ownedMark->SetActive(owned);
    if (buyArea) buyArea->SetActive(!owned);
    if (owned) {
        db->SetCurrentIDCharacter(id);
        if (GameManager::Instance != nullptr && GameManager::Instance->player)
            GameManager::Instance->player->ShowCharacter(id);
    }

    // 4.
    if (buttonGem) buttonGem->interactable = db->ReturnGem() > kPrice - 1;

    // 5. The buttons act on this character. A press of the gem button always pays: an ad that was
    // asked for and never paid out must not make the gem price free.
    engine::Ref<PopupCharacter> self(this);
    Wire(buttonGem, [self, id] {
        if (!self) return;
        self->isForAdReward = false;
        self->BuyCharacter(id);
    });
    Wire(buttonAd, [self, id] {
        if (self) self->WatchAdToBuyCharacter(id);
    });
    Wire(buttonNext, [self] {
        if (self) self->Next();
    });
    Wire(buttonPrevious, [self] {
        if (self) self->Previous();
    });
}

void PopupCharacter::Next() {
    idCharacter = idCharacter + 1 >= maxCharacter ? 0 : idCharacter + 1;
    UpdateUI(idCharacter);
    SoundManager::ClickRight();
}

void PopupCharacter::Previous() {
    idCharacter = idCharacter - 1 < 0 ? maxCharacter - 1 : idCharacter - 1;
    UpdateUI(idCharacter);
    SoundManager::ClickRight();
}

void PopupCharacter::BuyCharacter(int id) {
    Database* db = Database::Instance;
    if (db == nullptr || id < 0 || id >= maxCharacter) {
        isForAdReward = false;
        return;
    }
    bool bought = false;
    if (isForAdReward) {
        // 1. An ad's reward: free.
        db->SetIsOwnedCharacter(id, std::string(keys::kFlagOn));
        bought = true;
    } else if (db->ReturnGem() >= kPrice) {
        // 2. For gems, while there are enough.
        db->SetIsOwnedCharacter(id, std::string(keys::kFlagOn));
        if (GameManager::Instance != nullptr) {
            GameManager::Instance->CreateGemReceiveElement(-kPrice);
        } else {
            db->SetGem(db->ReturnGem() - kPrice);
        }
        bought = true;
    }
    // 3. The new character shows and becomes the current one.
    if (bought) {
        idCharacter = id;
        UpdateUI(id);
        SoundManager::ClickRight();
    }
    // 4.
    isForAdReward = false;
}

void PopupCharacter::WatchAdToBuyCharacter(int id) {
    // 1. What the reward is to buy, then the selector.
    engine().prefs().WriteInt(keys::kIDCharacterForAD, id);
    isForAdReward = true;
    engine().prefs().WriteInt(keys::kVideoAdRewarded, kRewardCharacter);
    // 2.
    ShowRewardAdNormal();
    SoundManager::ClickRight();
}

void PopupCharacter::Reflect(engine::Reflector& r) {
    r.Field("idCharacter", idCharacter);
    r.Field("maxCharacter", maxCharacter);
    r.Field("isForAdReward", isForAdReward);
    r.Field("listCharacterUI", listCharacterUI);
    r.Field("previewCamera", previewCamera);
    r.Field("ownedMark", ownedMark);
    r.Field("buyArea", buyArea);
    r.Field("buttonGem", buttonGem);
    r.Field("buttonAd", buttonAd);
    r.Field("buttonNext", buttonNext);
    r.Field("buttonPrevious", buttonPrevious);
    r.Field("numberText", numberText);
}

void PopupCharacter::BindOperations(engine::Operations& ops) {
    ops.Bind("PopupCharacter.UpdateUI", &PopupCharacter::UpdateUI);
    ops.Bind("PopupCharacter.Next", &PopupCharacter::Next);
    ops.Bind("PopupCharacter.Previous", &PopupCharacter::Previous);
    ops.Bind("PopupCharacter.BuyCharacter", &PopupCharacter::BuyCharacter);
    ops.Bind("PopupCharacter.WatchAdToBuyCharacter", &PopupCharacter::WatchAdToBuyCharacter);
}

}  // namespace game
