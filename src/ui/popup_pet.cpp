// The team and rune panel's operations: building the cards and slots on opening, choosing and
// removing team members, and the rune panels with their gold and ad prices.
#include "ui/popup_pet.h"

#include <algorithm>
#include <string>

#include "ads/reward_ad_request.h"
#include "battle/animal.h"
#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/preference_store.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "profile/database.h"
#include "profile/profile_keys.h"
#include "ui/frame_animal.h"
#include "ui/id_animal_ui.h"
#include "ui/monster_card.h"
#include "ui/popup_ui.h"
#include "world/game_manager.h"
#include "world/sound_manager.h"

namespace game {

namespace {

// A rune step raises the kind's totals; the member walking in the field takes them at once, so that
// its bar never shows more hit points than its total after the next heal. Its hit points stay.
void RefreshFieldMember(const Database& db, int idAnimal) {
    GameManager* gm = GameManager::Instance;
    if (gm == nullptr) return;
    for (const engine::Ref<Animal>& member : gm->myAnimals) {
        // The loop does not stop at the first match, so if several members share the kind, they
        // are all refreshed.
        if (!member || member->idAnimal != idAnimal) continue;
        member->maxHP = db.ReturnTotalHP(idAnimal);
        member->atk = db.ReturnTotalATK(idAnimal);
        member->ctr = db.ReturnTotalCTR(idAnimal);
        member->spd = db.ReturnTotalSPD(idAnimal);
        // Reads the maximum assigned above, so it has to come after it. With a new maximum of 100,
        // 80 hit points stay 80 and 120 drop to 100.
        member->hp = std::min(member->hp, member->maxHP);
    }
}

// The reward selectors of the two rune ads.
constexpr int kRewardUnlockRune = 6;
// Stored under kVideoAdRewarded before the ad is asked for. It must differ from the unlock
// selector, since that number is what tells the two rewards apart.
constexpr int kRewardUpgradeRune = 7;

// Like the helpers after it, takes null as nothing to do, so a caller can hand over the result of
// Find without checking it; a scene that lacks the part just goes without it.
void SetShown(engine::GameObject* o, bool shown) {
    if (o != nullptr) o->SetActive(shown);
}

void SetText(engine::GameObject* o, const std::string& text) {
    if (o == nullptr) return;
    if (auto* label = o->GetComponent<engine::Text>()) label->text = text;
}

// Callers pass a plain ratio, which may run past the end of the bar: 150 of 100 gives 1.5 and is
// cut to 1. They also keep a zero total from being divided by.
void SetFill(engine::GameObject* o, float amount) {
    if (o == nullptr) return;
    if (auto* image = o->GetComponent<engine::Image>()) image->fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void SetInteractable(engine::GameObject* o, bool usable) {
    if (o == nullptr) return;
    if (auto* button = o->GetComponent<engine::Button>()) button->interactable = usable;
}

// Lit icons of a row of stars or stage marks: the first `lit` use the lit picture.
void LightStars(engine::GameObject* stars, int lit) {
    if (stars == nullptr) return;
    for (int k = 0; k < stars->childCount(); ++k) {
        auto* image = stars->GetChild(k)->GetComponent<engine::Image>();
        // A child without a picture is passed over but still uses up its place: with `lit` at 3,
        // children 0, 1 and 2 count as the lit ones whether or not they can show it.
        if (image == nullptr) continue;
        const bool on = k < lit;
        image->sprite = on ? "star_on" : "star_off";
        image->color = on ? glm::vec4(1.0f, 0.8f, 0.2f, 1.0f) : glm::vec4(0.55f, 0.55f, 0.6f, 1.0f);
    }
}

// An index that fits no child hides the whole group, so an unknown element shows no icon rather
// than a wrong one.
void ShowOnly(engine::GameObject* group, int index) {
    if (group == nullptr) return;
    for (int k = 0; k < group->childCount(); ++k) group->GetChild(k)->SetActive(k == index);
}

int CombatPower(const Database& db, int idAnimal) {
    return db.ReturnCombatPower(idAnimal);
}

// Empty slots hold -1, so asking for -1 would answer whether a slot is free. Callers pass a real
// kind.
bool InTeam(const Database& db, int idAnimal) {
    for (int slot = 0; slot < Database::kTeamSize; ++slot) {
        if (db.ReturnIDAnimalInTeam(slot) == idAnimal) return true;
    }
    return false;
}

engine::GameObject* Panel(const std::vector<engine::ObjectRef>& panels, int type) {
    // The sign is tested first because a negative type cast to size_t would turn into a huge
    // index. The null returned here is accepted by SetShown, PanelBody and ClosePanel.
    if (type < 0 || static_cast<std::size_t>(type) >= panels.size()) return nullptr;
    return panels[static_cast<std::size_t>(type)].get();
}

engine::GameObject* PanelBody(engine::GameObject* panel) {
    if (panel == nullptr) return nullptr;
    auto* motion = panel->GetComponent<PopupUI>();
    // A panel with a PopupUI names its own body through `popup`; without one, or with that
    // reference unset, the child called "Panel" serves instead.
    return motion != nullptr && motion->popup ? &motion->popup->gameObject() : panel->Find("Panel");
}

}  // namespace

engine::GameObject* PopupPet::Body() const {
    return gameObject().Find("Panel");
}

// Builds the path from the slot number, so slot 2 is "Slots/Slot2" under the body. Null when the
// body or the slot is missing, which the loops over slots skip.
engine::GameObject* PopupPet::Slot(int idSlot) const {
    engine::GameObject* body = Body();
    return body != nullptr ? body->Find("Slots/Slot" + std::to_string(idSlot)) : nullptr;
}

// Builds the panel anew from the profile on every opening: old cards out, new cards in, team slots
// filled, then slot 0 selected. The selection comes last because it shows details and markers on
// top of slots that are already filled.
void PopupPet::OnEnable() {
    if (previewCamera) previewCamera->SetActive(true);
    Database* db = Database::Instance;
    if (db == nullptr) return;
    // 1.
    currentIDSlot = 0;
    // 2. The cards of the last opening go.
    if (listContentAnimal) {
        // Runs from the last child to the first, so the indices still to come stay right even if a
        // destroyed child leaves the list at once.
        for (int k = listContentAnimal->childCount() - 1; k >= 0; --k)
            engine().Destroy(*listContentAnimal->GetChild(k));
    }
    // Cleared together with the cards it refers to, as PlaceCards and ButtonChooseAnimal walk this
    // list and should meet just the cards of this opening.
    listButtonAnimalCatched.clear();
    // 3. One card per caught kind, in kind order.
    GameManager* gm = GameManager::Instance;
    // The frame is the pattern the cards are made from. Without it the catalogue stays empty, but
    // the team slots below are still filled.
    if (listContentAnimal && gm != nullptr && gm->frameAnimalUI) {
        for (int kind = 0; kind < Database::kKindCount; ++kind) {
            if (db->ReturnIsCatchedAnimal(kind) != keys::kFlagOn) continue;
            engine::Ref<PopupPet> self(this);
            engine::GameObject& card = CreateCatalogueCard(engine(), *gm->frameAnimalUI, *listContentAnimal,
                                                           kind, kCardScale, [self, kind] {
                                                               // The card holds a checked reference rather than a
                                                               // bare `this`, so a press that arrives after the
                                                               // panel is gone does nothing.
                                                               if (self) self->ButtonChooseAnimal(kind);
                                                           });
            listButtonAnimalCatched.emplace_back(&card);
            if (CardContent(card) == nullptr) continue;
            SetShown(card.Find("InTeam"), InTeam(*db, kind));
        }
    }
    // Runs after the loop because the layout takes the complete list, not one card at a time.
    PlaceCards();
    // 4. The team slots.
    for (int slot = 0; slot < Database::kTeamSize; ++slot) {
        engine::GameObject* at = Slot(slot);
        if (at == nullptr) continue;
        engine::GameObject* card = at->Find("Card");
        const int idAnimal = db->ReturnIDAnimalInTeam(slot);
        // A slot without a member holds -1. Its card is hidden but not emptied; FillCard writes
        // over the old contents when a member comes in.
        SetShown(card, idAnimal != -1);
        if (card != nullptr && idAnimal != -1) FillCard(*card, idAnimal);
    }
    // 5.
    ButtonAnimalInTeam(currentIDSlot);
}

void PopupPet::PlaceCards() const {
    if (!listContentAnimal) return;
    PlaceCatalogueCards(listButtonAnimalCatched, *listContentAnimal);
}

// Needs a live Database, which it uses unchecked: OnEnable and ButtonChooseAnimal both test for it
// before they call.
void PopupPet::FillCard(engine::GameObject& card, int idAnimal) const {
    const Database& db = *Database::Instance;
    GameManager* gm = GameManager::Instance;
    // A kind outside the sprite list leaves the avatar's picture as it was, while the texts and
    // stars below are still written.
    if (auto* avatar = card.Find("Avatar");
        avatar != nullptr && gm != nullptr && idAnimal >= 0 &&
        static_cast<std::size_t>(idAnimal) < gm->listAvatarSprite.size()) {
        if (auto* image = avatar->GetComponent<engine::Image>())
            image->sprite = gm->listAvatarSprite[static_cast<std::size_t>(idAnimal)];
    }
    SetText(card.Find("Power"), std::to_string(CombatPower(db, idAnimal)) + " CP");
    ShowMonsterName(card, idAnimal);
    ShowOnly(card.Find("Elements"), db.ReturnTypeElement(idAnimal));
    // Level and evolution are stored from 0 and shown from 1: a stored level of 4 reads "5", and a
    // stored evolution of 0 lights one star.
    SetText(card.Find("Level"), std::to_string(db.ReturnLevelAnimal(idAnimal) + 1));
    LightStars(card.Find("Stars"), db.ReturnEvolveAnimal(idAnimal) + 1);
}

// Writes the detail area straight from the profile. ButtonAnimalInTeam calls it after it has
// checked the database and found the slot taken, so there is no check for either here.
void PopupPet::FillDetail(int idAnimal) const {
    engine::GameObject* detail = Body() != nullptr ? Body()->Find("Detail") : nullptr;
    if (detail == nullptr) return;
    const Database& db = *Database::Instance;
    SetText(detail->Find("Level"), "LV." + std::to_string(db.ReturnLevelAnimal(idAnimal) + 1));
    LightStars(detail->Find("Stars"), db.ReturnEvolveAnimal(idAnimal) + 1);
    ShowOnly(detail->Find("Elements"), db.ReturnTypeElement(idAnimal));
    SetText(detail->Find("Power"), std::to_string(CombatPower(db, idAnimal)) + " CP");

    // Indexed by StatIndex, so the order of these four tables must follow the stats' own indices;
    // swapping two would put one stat's stars on another's row.
    const std::vector<int>* ratings[] = {&db.listHpStar, &db.listAtkStar, &db.listCtrStar, &db.listSpdStar};
    for (Stat s : kStats) {
        const int i = StatIndex(s);
        engine::GameObject* row = detail->Find(std::string(StatTag(s)));
        if (row != nullptr) {
            SetText(row->Find("Total"), std::to_string(db.ReturnTotal(s, idAnimal)));
            const std::vector<int>& table = *ratings[i];
            // A kind the table does not reach gets 0, which turns the whole row of stars off.
            const int stars = idAnimal >= 0 && static_cast<std::size_t>(idAnimal) < table.size()
                                  ? table[static_cast<std::size_t>(idAnimal)]
                                  : 0;
            LightStars(row->Find("Stars"), stars);
        }
        // Stands outside the check on the row, so a rune's badge is kept up to date even where the
        // stat has no row. The badge path uses the stat's index, the row its tag.
        engine::GameObject* badge = detail->Find("Rune" + std::to_string(i) + "/Badge");
        const bool active = db.ReturnActiveRune(s, idAnimal) == keys::kFlagOn;
        SetShown(badge, active);
        if (badge != nullptr && active) {
            SetText(badge->Find("Level"), "LV." + std::to_string(db.ReturnLevelRune(s, idAnimal) + 1));
            SetText(badge->Find("Bonus"), std::to_string(db.ReturnValueRune(s, idAnimal)) + "%");
        }
    }

    const int hp = db.ReturnCurrentHPAnimal(idAnimal);
    const int totalHP = db.ReturnTotalHP(idAnimal);
    // 30 of 120 hit points fill a quarter. A total of 0 gives an empty bar instead of a division
    // by zero.
    SetFill(detail->Find("HPBar/Fill"),
            totalHP > 0 ? static_cast<float>(hp) / static_cast<float>(totalHP) : 0.0f);
    SetText(detail->Find("HPBar/Text"), std::to_string(hp) + "/" + std::to_string(totalHP));
    const int level = db.ReturnLevelAnimal(idAnimal);
    const int exp = db.ReturnCurrentExpAnimal(idAnimal);
    // Takes the stored level, counted from 0, and not the one shown with 1 added.
    const int maxExp = Database::ReturnMaxExp(level);
    SetFill(detail->Find("ExpBar/Fill"),
            maxExp > 0 ? static_cast<float>(exp) / static_cast<float>(maxExp) : 0.0f);
    SetText(detail->Find("ExpBar/Text"), std::to_string(exp) + "/" + std::to_string(maxExp));
}

// Picks the model by the kind on its tag and not by its position, so the models may stand in any
// order. Models without a tag are hidden, and -1 is passed to show none.
void PopupPet::ShowPreview(int idAnimal) const {
    if (!listAnimalUI) return;
    for (int k = 0; k < listAnimalUI->childCount(); ++k) {
        engine::GameObject& model = *listAnimalUI->GetChild(k);
        const auto* tag = model.GetComponent<IDAnimalUI>();
        model.SetActive(tag != nullptr && tag->idAnimal == idAnimal);
    }
}

// Selects a slot and redraws what depends on it. Choosing a member, buying a rune and opening the
// panel all end up here, so this is the place where details, markers and preview are brought in
// line with the profile. A slot out of range is refused before currentIDSlot changes, since
// choosing, removing and buying act on that field.
void PopupPet::ButtonAnimalInTeam(int idSlot) {
    Database* db = Database::Instance;
    if (db == nullptr || idSlot < 0 || idSlot >= Database::kTeamSize) return;
    // 1.
    currentIDSlot = idSlot;
    const int idAnimal = db->ReturnIDAnimalInTeam(idSlot);
    engine::GameObject* detail = Body() != nullptr ? Body()->Find("Detail") : nullptr;
    if (idAnimal != -1) {
        // 2. The details, the highlight of the selected slot, no empty markers, its preview.
        SetShown(detail, true);
        FillDetail(idAnimal);
        for (int slot = 0; slot < Database::kTeamSize; ++slot) {
            engine::GameObject* at = Slot(slot);
            if (at == nullptr) continue;
            SetShown(at->Find("Highlight"), slot == idSlot);
            // Cleared on every slot, not just this one, because the marker may still stand on an
            // empty slot selected before.
            SetShown(at->Find("Empty"), false);
        }
        ShowPreview(idAnimal);
    } else {
        // 3. No details, no highlight, the empty marker of the selected slot, no preview.
        SetShown(detail, false);
        for (int slot = 0; slot < Database::kTeamSize; ++slot) {
            engine::GameObject* at = Slot(slot);
            if (at == nullptr) continue;
            SetShown(at->Find("Highlight"), false);
            // Other empty slots stay unmarked: the marker says where the next chosen monster will
            // go, not which places are free.
            SetShown(at->Find("Empty"), slot == idSlot);
        }
        ShowPreview(-1);
    }
    // 4.
    SoundManager::ClickRight();
}

// Puts a caught kind into the selected slot, replacing whoever is there. The refusal of a kind
// already in the team keeps one kind from filling two slots.
void PopupPet::ButtonChooseAnimal(int idAnimal) {
    Database* db = Database::Instance;
    if (db == nullptr) return;
    // 1. A kind already in the team stays where it is.
    if (InTeam(*db, idAnimal)) return;
    // 2.
    if (engine::GameObject* at = Slot(currentIDSlot)) {
        if (engine::GameObject* card = at->Find("Card")) {
            card->SetActive(true);
            FillCard(*card, idAnimal);
        }
    }
    // 3. The in-team frames move from the kind that leaves to the one that comes.
    const int previous = db->ReturnIDAnimalInTeam(currentIDSlot);
    // `previous` has to be read before the slot is overwritten below, or the leaving kind would be
    // lost. If the slot held kind 3 and kind 7 is chosen, card 3 loses its mark and card 7 gains
    // one; from an empty slot `previous` is -1 and there is no leaving kind to unmark.
    for (const engine::ObjectRef& card : listButtonAnimalCatched) {
        if (!card) continue;
        const auto* tag = card->GetComponent<FrameAnimal>();
        if (tag == nullptr) continue;
        if (tag->idAnimal == previous) SetShown(card->Find("InTeam"), false);
        if (tag->idAnimal == idAnimal) SetShown(card->Find("InTeam"), true);
    }
    // 4.
    db->SetIDAnimalInTeam(currentIDSlot, idAnimal);
    // 5.
    ButtonAnimalInTeam(currentIDSlot);
    // Comes after the profile is written: the call is given no kind or slot, so the new team has
    // to be in place by then.
    if (GameManager::Instance != nullptr) GameManager::Instance->UpdateAnimalInTeam();
    SoundManager::ClickRight();
}

// Empties the selected slot in the profile, then brings the panel to the look ButtonAnimalInTeam
// gives an empty slot, and hides the slot's card as well. The slot stays selected, so the next
// monster chosen goes into it.
void PopupPet::RemoveAnimal() {
    Database* db = Database::Instance;
    if (db == nullptr) return;
    // 1.
    const int removed = db->ReturnIDAnimalInTeam(currentIDSlot);
    // An empty slot ends here without a sound or a team update.
    if (removed == -1) return;
    // 2.
    db->SetIDAnimalInTeam(currentIDSlot, -1);
    engine::GameObject* detail = Body() != nullptr ? Body()->Find("Detail") : nullptr;
    SetShown(detail, false);
    for (int slot = 0; slot < Database::kTeamSize; ++slot) {
        engine::GameObject* at = Slot(slot);
        if (at == nullptr) continue;
        // The other slots keep their cards; this loop just takes the highlight away from them.
        if (slot == currentIDSlot) SetShown(at->Find("Card"), false);
        SetShown(at->Find("Highlight"), false);
        SetShown(at->Find("Empty"), slot == currentIDSlot);
    }
    ShowPreview(-1);
    // 3.
    for (const engine::ObjectRef& card : listButtonAnimalCatched) {
        if (!card) continue;
        const auto* tag = card->GetComponent<FrameAnimal>();
        if (tag != nullptr && tag->idAnimal == removed) SetShown(card->Find("InTeam"), false);
    }
    // 4.
    if (GameManager::Instance != nullptr) GameManager::Instance->UpdateAnimalInTeam();
    SoundManager::ClickRight();
}

// Leads to the same place as ShowUpgradePanel: the rune's state in the profile, not the operation
// called, decides which of the two panels opens.
void PopupPet::ShowUnlockPanel(int type) {
    ShowRunePanel(type);
}

void PopupPet::ShowUpgradePanel(int type) {
    ShowRunePanel(type);
}

// Chooses between the unlock and the upgrade panel for one rune of the selected member. The type
// picks both the stat and the panel in each list, so those must share one order. A price and its
// buttons are written before the panel is shown, so it opens with the current figures.
void PopupPet::ShowRunePanel(int type) {
    Database* db = Database::Instance;
    if (db == nullptr || type < 0 || type > 3) {
        SoundManager::ClickRight();
        return;
    }
    const Stat s = kStats[static_cast<std::size_t>(type)];
    const int kind = db->ReturnIDAnimalInTeam(currentIDSlot);
    const int gold = db->ReturnGold();
    const bool adReady = engine().prefs().ReadText(keys::kRequestRewardAds) == keys::kFlagOn;
    // 1. The unlock panel's price and buttons.
    engine::GameObject* unlock = Panel(listUnlockRuneUI, type);
    if (engine::GameObject* body = PanelBody(unlock)) {
        SetText(body->Find("ButtonGold/Price"), std::to_string(kUnlockPrice));
        // Uses the same limit as BuyToUnlockRune, so the button is live exactly when that method
        // would accept the gold read here.
        SetInteractable(body->Find("ButtonGold"), gold >= kUnlockPrice);
        SetInteractable(body->Find("ButtonAd"), adReady);
    }
    // Without a member there is no rune to open, though the unlock panel's price and buttons have
    // been refreshed by now.
    if (kind == -1) {
        SoundManager::ClickRight();
        return;
    }
    if (db->ReturnActiveRune(s, kind) != keys::kFlagOn) {
        // 2.
        SetShown(unlock, true);
        SoundManager::ClickRight();
        return;
    }
    // 3. An active rune: its next level, while there is one.
    const int level = db->ReturnLevelRune(s, kind);
    const int price = UpgradePrice(level);
    engine::GameObject* upgrade = Panel(listUpgradeRuneUI, type);
    engine::GameObject* body = PanelBody(upgrade);
    if (body != nullptr) {
        SetText(body->Find("ButtonGold/Price"), std::to_string(price));
        SetInteractable(body->Find("ButtonGold"), gold >= price);
        SetInteractable(body->Find("ButtonAd"), adReady);
    }
    // Past the last level there is nothing left to buy: the body has its price and buttons, but
    // the panel is not opened.
    if (level > kLastUpgradeLevel) {
        SoundManager::ClickRight();
        return;
    }
    if (body != nullptr) {
        // Stored levels count from 0, so a stored 2 reads "LV.3  >  LV.4": the level held now and
        // the one the purchase leads to.
        SetText(body->Find("LevelText"),
                "LV." + std::to_string(level + 1) + "  >  LV." + std::to_string(level + 2));
    }
    SetShown(upgrade, true);
    SoundManager::ClickRight();
}

// Leaves the closing to PopupUI where the panel has one, and switches the object off directly
// where it has none.
void PopupPet::ClosePanel(const std::vector<engine::ObjectRef>& panels, int type) const {
    engine::GameObject* panel = Panel(panels, type);
    if (panel == nullptr) return;
    if (auto* motion = panel->GetComponent<PopupUI>()) {
        motion->ClosePopup();
    } else {
        panel->SetActive(false);
    }
}

// Grants the rune first and redraws afterwards, since both RefreshFieldMember and
// ButtonAnimalInTeam read the totals back from the profile. Called with isForAdReward set it is
// free; the flag is dropped on every way out, even when nothing was granted, so one ad cannot
// cover a later purchase.
void PopupPet::BuyToUnlockRune(int type) {
    Database* db = Database::Instance;
    const int kind = db != nullptr ? db->ReturnIDAnimalInTeam(currentIDSlot) : -1;
    // A missing database was turned into -1 above, so this one test also guards the uses of `db`
    // inside.
    if (kind != -1 && type >= 0 && type <= 3) {
        const Stat s = kStats[static_cast<std::size_t>(type)];
        const bool paidByAd = isForAdReward;
        // 1. Free as an ad's reward, else for 1500 gold; 2. otherwise nothing.
        if (paidByAd || db->ReturnGold() >= kUnlockPrice) {
            db->SetActiveRune(s, kind, std::string(keys::kFlagOn));
            // The first stored level is 0, so the rune starts one below it and the same level step
            // that serves upgrades brings it in.
            db->SetLevelRune(s, kind, -1);
            db->HandleNewLevelRune(s, kind);
            RefreshFieldMember(*db, kind);
            ButtonAnimalInTeam(currentIDSlot);
            ClosePanel(listUnlockRuneUI, type);
            SoundManager::ClickRight();
            if (!paidByAd && GameManager::Instance != nullptr)
                GameManager::Instance->CreateGoldReceiveElement(-kUnlockPrice);
        }
    }
    // 3.
    isForAdReward = false;
}

// Works like BuyToUnlockRune on a rune that is already active, with a price that depends on its
// level. The flag is spent here too, whatever the outcome.
void PopupPet::BuyToUpgradeRune(int type) {
    Database* db = Database::Instance;
    const int kind = db != nullptr ? db->ReturnIDAnimalInTeam(currentIDSlot) : -1;
    if (kind != -1 && type >= 0 && type <= 3) {
        const Stat s = kStats[static_cast<std::size_t>(type)];
        if (isForAdReward) {
            // 1. The reward of an ad.
            db->HandleNewLevelRune(s, kind);
            RefreshFieldMember(*db, kind);
            ButtonAnimalInTeam(currentIDSlot);
            ClosePanel(listUpgradeRuneUI, type);
            SoundManager::ClickRight();
        } else {
            // 2. For gold, while there is enough.
            const int price = UpgradePrice(db->ReturnLevelRune(s, kind));
            if (db->ReturnGold() >= price) {
                // `price` was worked out before this step raises the level, so the gold taken at
                // the end is the price of the level the player saw, not of the next one.
                db->HandleNewLevelRune(s, kind);
                RefreshFieldMember(*db, kind);
                ButtonAnimalInTeam(currentIDSlot);
                ClosePanel(listUpgradeRuneUI, type);
                SoundManager::ClickRight();
                if (GameManager::Instance != nullptr) GameManager::Instance->CreateGoldReceiveElement(-price);
            }
        }
    }
    // 3.
    isForAdReward = false;
}

// Leaves a note for the reward: which rune, and which kind of purchase. Both are stored before the
// ad is asked for, so they are there whenever it pays out, and the flag makes the next
// BuyToUnlockRune free.
void PopupPet::WatchAdToUnlockRune(int type) {
    isForAdReward = true;
    engine().prefs().WriteInt(keys::kIDTypeForAD, type);
    engine().prefs().WriteInt(keys::kVideoAdRewarded, kRewardUnlockRune);
    ShowRewardAdNormal();
    SoundManager::ClickRight();
}

void PopupPet::WatchAdToUpgradeRune(int type) {
    // Shared with the unlock ad: the flag says that a purchase is paid for, while the selector
    // says which one.
    isForAdReward = true;
    engine().prefs().WriteInt(keys::kIDTypeForAD, type);
    engine().prefs().WriteInt(keys::kVideoAdRewarded, kRewardUpgradeRune);
    ShowRewardAdNormal();
    SoundManager::ClickRight();
}

// Undoes the first step of OnEnable, so the preview camera is active just while the panel is.
void PopupPet::OnDisable() {
    if (previewCamera) previewCamera->SetActive(false);
}

// The quoted names are separate from the members, so renaming a member in code does not rename the
// field that data refers to.
void PopupPet::Reflect(engine::Reflector& r) {
    r.Field("currentIDSlot", currentIDSlot);
    r.Field("listContentAnimal", listContentAnimal);
    r.Field("listButtonAnimalCatched", listButtonAnimalCatched);
    r.Field("listUnlockRuneUI", listUnlockRuneUI);
    r.Field("listUpgradeRuneUI", listUpgradeRuneUI);
    r.Field("isForAdReward", isForAdReward);
    r.Field("listAnimalUI", listAnimalUI);
    r.Field("previewCamera", previewCamera);
}

// Makes the operations callable by name, with the span of values each argument may take. Slots,
// kinds and types count from 0, so each upper end is the size less one.
void PopupPet::BindOperations(engine::Operations& ops) {
    ops.Bind("PopupPet.ButtonAnimalInTeam", &PopupPet::ButtonAnimalInTeam)
        .Range(0, 0, Database::kTeamSize - 1);
    ops.Bind("PopupPet.ButtonChooseAnimal", &PopupPet::ButtonChooseAnimal)
        .Range(0, 0, Database::kKindCount - 1);
    // Takes no argument and so has no range; it acts on the slot selected last.
    ops.Bind("PopupPet.RemoveAnimal", &PopupPet::RemoveAnimal);
    // This limit follows kStats, while the methods themselves test for 0 to 3 by hand; a change in
    // the number of stats has to reach both.
    ops.Bind("PopupPet.ShowUnlockPanel", &PopupPet::ShowUnlockPanel)
        .Range(0, 0, static_cast<int>(kStats.size()) - 1);
    ops.Bind("PopupPet.ShowUpgradePanel", &PopupPet::ShowUpgradePanel)
        .Range(0, 0, static_cast<int>(kStats.size()) - 1);
    ops.Bind("PopupPet.BuyToUnlockRune", &PopupPet::BuyToUnlockRune)
        .Range(0, 0, static_cast<int>(kStats.size()) - 1);
    ops.Bind("PopupPet.WatchAdToUnlockRune", &PopupPet::WatchAdToUnlockRune)
        .Range(0, 0, static_cast<int>(kStats.size()) - 1);
    ops.Bind("PopupPet.BuyToUpgradeRune", &PopupPet::BuyToUpgradeRune)
        .Range(0, 0, static_cast<int>(kStats.size()) - 1);
    ops.Bind("PopupPet.WatchAdToUpgradeRune", &PopupPet::WatchAdToUpgradeRune)
        .Range(0, 0, static_cast<int>(kStats.size()) - 1);
}

}  // namespace game
