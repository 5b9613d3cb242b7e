// The stadium team selection's operations: the rebuild at every opening (the catalogue, the slots,
// the trainer's freshly drawn team or the online counters), selecting a slot and choosing a monster.
#include "stadium/popup_online.h"

#include <algorithm>
#include <string>

#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "profile/database.h"
#include "profile/profile_keys.h"
#include "profile/runes_by_area.h"
#include "ui/frame_animal.h"
#include "ui/monster_card.h"
#include "world/game_manager.h"
#include "world/sound_manager.h"
#include "world/trigger_npc.h"

namespace game {

namespace {

// A trainer's team is drawn from the ten wild kinds of the area.
constexpr int kKindsPerArea = 10;

// Passes a missing parent on as null, so nested calls can walk several levels down and need one
// null check at the end, which the setters below make themselves.
engine::GameObject* ChildOf(engine::GameObject* o, int index) {
    return o != nullptr ? o->GetChild(index) : nullptr;
}

void SetText(engine::GameObject* o, const std::string& text) {
    if (o == nullptr) return;
    if (auto* label = o->GetComponent<engine::Text>()) label->text = text;
}

void SetShown(engine::GameObject* o, bool shown) {
    if (o != nullptr) o->SetActive(shown);
}

// A highlight is an image switched on or off; off leaves it fully clear, so the card under it shows.
void SetHighlight(engine::GameObject* o, bool on) {
    // Changes the alpha alone: the image keeps its tint, and the object stays active with its
    // children.
    if (o == nullptr) return;
    if (auto* image = o->GetComponent<engine::Image>()) image->color.a = on ? 1.0f : 0.0f;
}

// Reads the stats stored for trainers' monsters, so CreateDatabaseAnimalForNPC must have run for
// this kind first.
int TrainerPower(const Database& db, int idAnimal) {
    return db.ReturnHpAnimalForNPC(idAnimal) + db.ReturnAtkAnimalForNPC(idAnimal) +
           db.ReturnCtrAnimalForNPC(idAnimal) + db.ReturnSpdAnimalForNPC(idAnimal);
}

}  // namespace

// Integer division makes the steps: trainer 5 fields 5 / 2 + 3 = 5, and trainer 10 is the first to
// reach the cap of 8.
int PopupOnline::TeamSizeOf(int idNPC) {
    return idNPC < 2 ? 3 : std::min(idNPC / 2 + 3, kSlotCount);
}

// The area part rounds down: 1, 2, 3 and 5 for areas 0 to 3. The trainer part runs from 0 to 3 and
// repeats every four trainers, so trainer 6 in area 2 gets 2 + 3 = 5.
int PopupOnline::TrainerLevelOf(int idNPC, int idArea) {
    return idNPC % 4 + (5 * idArea + 5) / 4;
}

engine::GameObject* PopupOnline::Body() const {
    return gameObject().GetChild(1);
}

engine::GameObject* PopupOnline::Slot(int idSlot) const {
    return ChildOf(ChildOf(Body(), 4), idSlot + 1);
}

// Rebuilds the panel from an empty selection. The slot list is reset first, because the opening
// labels, the clear catalogue highlights and the final slot selection all take the team to be
// empty.
void PopupOnline::OnEnable() {
    if (Database::Instance == nullptr) return;
    // 1.
    listIDSlot.assign(kSlotCount, -1);
    currentIDSlot = 0;
    // 2. and 3.
    MakeCatalogue();
    // 4. and 5.
    if (type == Type::Offline) {
        SetUpOffline();
    } else {
        SetUpOnline();
    }
    // 6.
    if (fightButton) fightButton->interactable = false;
    // Must follow the set-up, which shows the slots: a hidden slot is refused. Slot 0 is on show
    // in both variants, as a team has at least 3 places. This also plays the click sound at each
    // opening.
    ButtonAnimalInTeam(currentIDSlot);
}

void PopupOnline::MakeCatalogue() {
    if (listContentAnimal) {
        // Runs from the last child down, so the indices still to visit stay valid even if a
        // destroyed child leaves the container at once.
        for (int k = listContentAnimal->childCount() - 1; k >= 0; --k)
            engine().Destroy(*listContentAnimal->GetChild(k));
    }
    // Emptied before the early return below, so that the list holds no cards of the previous
    // opening when no new ones can be made.
    listButtonAnimalCatched.clear();
    const Database& db = *Database::Instance;
    const GameManager* gm = GameManager::Instance;
    if (!listContentAnimal || gm == nullptr || !gm->frameAnimalUI) return;
    for (int kind = 0; kind < Database::kKindCount; ++kind) {
        if (db.ReturnIsCatchedAnimal(kind) != keys::kFlagOn) continue;
        // The click handler holds a checked handle instead of a bare `this`, so a click on a card
        // that outlives the panel does nothing.
        engine::Ref<PopupOnline> self(this);
        engine::GameObject& card = CreateCatalogueCard(engine(), *gm->frameAnimalUI, *listContentAnimal, kind,
                                                       kCardScale, [self, kind] {
                                                           if (self) self->ButtonChooseAnimal(kind);
                                                       });
        listButtonAnimalCatched.emplace_back(&card);
        if (CardContent(card) == nullptr) continue;
        SetHighlight(card.GetChild(0), false);
    }
    PlaceCards();
}

// Dereferences listContentAnimal unchecked; MakeCatalogue calls it after its own check.
void PopupOnline::PlaceCards() const {
    PlaceCatalogueCards(listButtonAnimalCatched, *listContentAnimal);
}

// The fallback counts four trainers to an area: area 2 gives trainer 8, whose level has no trainer
// part (8 % 4 = 0).
int PopupOnline::TrainerNumber() const {
    const GameManager* gm = GameManager::Instance;
    if (gm != nullptr && gm->triggerNPC) return gm->triggerNPC->idNPC;
    return 4 * Database::Instance->ReturnCurrentIDArea();
}

void PopupOnline::SetUpOffline() {
    Database& db = *Database::Instance;
    engine::GameObject* labels = ChildOf(Body(), 2);
    // 1.
    SetText(ChildOf(ChildOf(labels, 0), 0), "0 CP");
    SetText(ChildOf(ChildOf(labels, 1), 0), "0 CP");
    // 2. Only the portrait of this trainer.
    const int idNPC = TrainerNumber();
    if (engine::GameObject* portraits = ChildOf(Body(), 8)) {
        // Starts at 1 because child 0 is no portrait. Trainer 4 shows child 5; a number past the
        // last portrait leaves them all hidden.
        for (int k = 1; k < portraits->childCount(); ++k) portraits->GetChild(k)->SetActive(k == idNPC + 1);
    }
    // 3.
    maxAnimal = TeamSizeOf(idNPC);
    // 4. The slots to fill start empty; the others are not there to fill.
    for (int k = 0; k < kSlotCount; ++k) {
        engine::GameObject* slot = Slot(k);
        // Hiding a slot also locks it, since ButtonAnimalInTeam refuses slots that are not active.
        SetShown(slot, k < maxAnimal);
        SetShown(ChildOf(slot, 1), false);
    }
    // 5. Distinct places among the area's ten kinds, in drawing order.
    const int idArea = db.ReturnCurrentIDArea();
    std::vector<int> places;
    // Repeated draws are thrown away. The loop can end because at most 8 different places are
    // asked of 10.
    while (static_cast<int>(places.size()) < maxAnimal) {
        const int p = engine().random().Range(0, kKindsPerArea);
        if (std::find(places.begin(), places.end(), p) == places.end()) places.push_back(p);
    }
    std::vector<int> team;
    for (int k = 0; k < maxAnimal; ++k) {
        // Each area takes ten consecutive entries: place 7 in area 2 reads entry 27.
        const int idAnimal =
            db.ReturnIDAnimalEnemyInArea(kKindsPerArea * idArea + places[static_cast<std::size_t>(k)]);
        // GameManager::CreateAnimalForBothTeamOffline reads the team back by the same slot number
        // when the match places its monsters.
        db.SetIDAnimalInTeamNPC(k, idAnimal);
        team.push_back(idAnimal);
    }
    // 6. and 7. Fresh stats for each, and their power together.
    const int level = TrainerLevelOf(idNPC, idArea);
    const RuneSwitches runes = ReturnRuneSwitchesByArea(idArea);
    int power = 0;
    for (const int idAnimal : team) {
        // The stats must be made before TrainerPower reads them on the next line.
        db.CreateDatabaseAnimalForNPC(idAnimal, level, runes);
        power += TrainerPower(db, idAnimal);
    }
    SetText(ChildOf(ChildOf(labels, 0), 0), std::to_string(power) + " CP");
    // 8.
    engine().prefs().WriteInt(keys::kIDNPC, idNPC);
}

void PopupOnline::SetUpOnline() {
    maxAnimal = kSlotCount;
    for (int k = 0; k < kSlotCount; ++k) {
        engine::GameObject* slot = Slot(k);
        SetShown(slot, true);
        SetShown(ChildOf(slot, 1), false);
    }
    const engine::PreferenceStore& store = engine().prefs();
    engine::GameObject* labels = ChildOf(Body(), 2);
    SetText(ChildOf(labels, 1), "ELO: " + std::to_string(store.ReadInt(keys::kElo)));
    SetText(ChildOf(ChildOf(labels, 2), 0), "0 CP");
    SetText(ChildOf(ChildOf(labels, 3), 0), "WIN: " + std::to_string(store.ReadInt(keys::kWinOnline)));
    SetText(ChildOf(ChildOf(labels, 4), 0), "LOSE: " + std::to_string(store.ReadInt(keys::kLoseOnline)));
}

// Selects a slot and redraws the marks of all eight, which clears those of the slot selected
// before. Whether the slot is empty decides between the frame's marker and the card's highlight.
void PopupOnline::ButtonAnimalInTeam(int idSlot) {
    // A slot that is not on show (beyond the trainer's team size) cannot be picked.
    if (idSlot < 0 || idSlot >= kSlotCount) return;
    engine::GameObject* picked = Slot(idSlot);
    if (picked != nullptr && !picked->activeSelf()) return;
    // 1.
    currentIDSlot = idSlot;
    const bool empty = listIDSlot[static_cast<std::size_t>(idSlot)] == -1;
    for (int k = 0; k < kSlotCount; ++k) {
        engine::GameObject* slot = Slot(k);
        if (empty) {
            // 2. No highlighted card; the marker on the selected empty slot only.
            SetHighlight(ChildOf(slot, 1), false);
            SetShown(ChildOf(ChildOf(slot, 0), 1), k == idSlot);
        } else {
            // 3. The selected card highlighted; no empty markers.
            SetHighlight(ChildOf(slot, 1), k == idSlot);
            SetShown(ChildOf(ChildOf(slot, 0), 1), false);
        }
    }
    // 4.
    SoundManager::ClickRight();
}

// Puts a caught kind into the selected slot, replacing what was there. The selection stays on that
// slot, so the player picks the next one himself. A kind already in the team is ignored without a
// sound.
void PopupOnline::ButtonChooseAnimal(int idAnimal) {
    Database* db = Database::Instance;
    if (db == nullptr || idAnimal < 0 || idAnimal >= Database::kKindCount) return;
    // 1. A monster plays in one slot only.
    if (std::find(listIDSlot.begin(), listIDSlot.end(), idAnimal) != listIDSlot.end()) return;
    // 2.
    engine::GameObject* filled = ChildOf(Slot(currentIDSlot), 1);
    SetShown(filled, true);
    if (engine::GameObject* content = ChildOf(filled, 0)) FillMonsterCard(*content, idAnimal);
    // 3. The catalogue's highlights follow the team.
    const int previous = listIDSlot[static_cast<std::size_t>(currentIDSlot)];
    for (const engine::ObjectRef& card : listButtonAnimalCatched) {
        if (!card) continue;
        const auto* tag = card->GetComponent<FrameAnimal>();
        if (tag == nullptr) continue;
        if (tag->idAnimal == previous) SetHighlight(card->GetChild(0), false);
        if (tag->idAnimal == idAnimal) SetHighlight(card->GetChild(0), true);
    }
    // 4.
    db->SetIDAnimalInTeamOnline(currentIDSlot, idAnimal);
    // Must be set before the calls below: ButtonAnimalInTeam takes the slot as filled or empty
    // from this list, and the power and the filled count are worked out from it.
    listIDSlot[static_cast<std::size_t>(currentIDSlot)] = idAnimal;
    // 5.
    ButtonAnimalInTeam(currentIDSlot);
    // 6.
    ShowPlayerTeamPower();
    // 7. Only ever switched on here; the rebuild switches it off.
    const auto filledCount = static_cast<int>(
        std::count_if(listIDSlot.begin(), listIDSlot.end(), [](int id) { return id != -1; }));
    // Against trainer 5 the fifth filled slot enables the control. Replacing a monster keeps the
    // count, and hidden slots cannot be selected, so the count does not pass the number needed.
    const int needed = type == Type::Offline ? maxAnimal : kSlotCount;
    if (fightButton && filledCount == needed) fightButton->interactable = true;
    // 8.
    SoundManager::ClickRight();
}

// Adds up the whole team anew at each choice, so a replaced monster's power drops out by itself.
// The total's row differs by variant: 1 offline, 2 online.
void PopupOnline::ShowPlayerTeamPower() const {
    const Database& db = *Database::Instance;
    int power = 0;
    for (const int idAnimal : listIDSlot) {
        if (idAnimal != -1) power += CombatPowerOf(db, idAnimal);
    }
    engine::GameObject* labels = ChildOf(Body(), 2);
    engine::GameObject* row = ChildOf(labels, type == Type::Offline ? 1 : 2);
    SetText(ChildOf(row, 0), std::to_string(power) + " CP");
}

void PopupOnline::Reflect(engine::Reflector& r) {
    r.Field("currentIDSlot", currentIDSlot);
    r.Field("listIDSlot", listIDSlot);
    r.Field("listContentAnimal", listContentAnimal);
    r.Field("listButtonAnimalCatched", listButtonAnimalCatched);
    r.Field("fightButton", fightButton);
    // A scene file's "type" names the component itself, so the variant goes by "popupType" there.
    r.Field("popupType", type);
    r.Field("maxAnimal", maxAnimal);
}

// Catalogue cards do not go through the second name: their click handler calls ButtonChooseAnimal
// directly.
void PopupOnline::BindOperations(engine::Operations& ops) {
    ops.Bind("PopupOnline.ButtonAnimalInTeam", &PopupOnline::ButtonAnimalInTeam);
    ops.Bind("PopupOnline.ButtonChooseAnimal", &PopupOnline::ButtonChooseAnimal);
}

}  // namespace game
