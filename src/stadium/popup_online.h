// The stadium team selection: the panel where the player fills the team slots from the catalogue of
// caught kinds before a match. The offline variant (the trainer panel) draws the trainer's team of
// the current area afresh at every opening and shows the trainer; the fight control becomes usable
// once exactly as many slots are filled as the trainer fields. The online variant shows the rating
// and the win and loss counts and needs all eight slots.
//
// Layout (children of the panel object; child 1 is the body):
//   body child 2: offline, child 0's child 0 the trainer team's power and child 1's child 0 the
//     player team's; online, child 1 the rating label, child 2's child 0 the player team's power,
//     child 3's child 0 the wins and child 4's child 0 the losses
//   body child 4, children 1-8: team slots 0-7; in each, child 0 is the empty-slot frame (its child 1
//     the selection marker) and child 1 the filled card (its image the highlight, its child 0 the
//     card content of ui/monster_card.h)
//   body child 8, children 1 to last: the trainer portraits, one per trainer number at number + 1
// A catalogue card is a copy of GameManager.frameAnimalUI: its child 0's image is its highlight,
// and child 0's child 0 holds the card content and the card's click control.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/object.h"

namespace engine {
class Button;
class Operations;
}  // namespace engine

namespace game {

class PopupOnline final : public engine::BehaviourOf<PopupOnline> {
public:
    static constexpr const char* kTypeName = "PopupOnline";
    // Binds this class's operations by their names ("PopupOnline.Operation"), for scenes and the runner.
    static void BindOperations(engine::Operations& ops);

    enum class Type { Online = 0, Offline = 1 };

    static constexpr int kSlotCount = 8;
    static constexpr float kCardScale = 0.105f;

    int currentIDSlot = 0;
    std::vector<int> listIDSlot = std::vector<int>(kSlotCount, -1);
    engine::ObjectRef listContentAnimal;
    std::vector<engine::ObjectRef> listButtonAnimalCatched;
    engine::Ref<engine::Button> fightButton;
    Type type = Type::Offline;
    int maxAnimal = 3;

    void ButtonAnimalInTeam(int idSlot);
    void ButtonChooseAnimal(int idAnimal);

    // The trainer's team size: 3 for trainers 0 and 1, then one more for every two trainers, at
    // most 8 (the same as the match's).
    static int TeamSizeOf(int idNPC);
    // The stored level index of trainer idNPC's monsters in area idArea.
    static int TrainerLevelOf(int idNPC, int idArea);

    void OnEnable() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::GameObject* Body() const;
    engine::GameObject* Slot(int idSlot) const;
    void MakeCatalogue();
    void PlaceCards() const;
    void SetUpOffline();
    void SetUpOnline();
    // The trainer the player last met; without one, the first trainer of the current area.
    int TrainerNumber() const;
    void ShowPlayerTeamPower() const;
};

}  // namespace game
