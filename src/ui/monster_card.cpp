/*
 * Makes, fills and lays out monster cards, reaching most parts by child index, so the order of
 * children in the card template matters here. CreateCatalogueCard copies the template and hands
 * the copy's content to FillMonsterCard, which takes the figures from Database and the portrait
 * and name from GameManager. PlaceCatalogueCards is a step of its own, run on a list of cards that
 * already exist.
 */
#include "ui/monster_card.h"

#include <string>
#include <utility>

#include "battle/animal.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "profile/database.h"
#include "ui/frame_animal.h"
#include "world/game_manager.h"

namespace game {

namespace {

// The catalogue's grid: cards per row and the step between two cards, in canvas units.
constexpr int kCardsPerRow = 4;
constexpr float kCardStepX = 210;
constexpr float kCardStepY = 240;

// Accepts null, so callers can pass the result of a child lookup straight in.
void SetText(engine::GameObject* o, const std::string& text) {
    if (o == nullptr) return;
    if (auto* label = o->GetComponent<engine::Text>()) label->text = text;
}

}  // namespace

int CombatPowerOf(const Database& db, int idAnimal) {
    return db.ReturnTotalATK(idAnimal) + db.ReturnTotalHP(idAnimal) + db.ReturnTotalCTR(idAnimal) +
           db.ReturnTotalSPD(idAnimal);
}

// Sets both states: for stage 1, stars 0 and 1 go on and star 2 goes off, so a card filled earlier
// for a higher stage comes out right.
void ShowEvolutionStars(engine::GameObject& stars, int evolve) {
    if (evolve < 0 || evolve > 2) return;
    for (int k = 0; k < stars.childCount(); ++k) {
        if (engine::GameObject* lit = stars.GetChild(k)->GetChild(0)) lit->SetActive(k <= evolve);
    }
}

// Without a Database the card stays as it is. Without a GameManager the figures are still written,
// the portrait is kept and the name becomes empty.
void FillMonsterCard(engine::GameObject& content, int idAnimal) {
    const Database* db = Database::Instance;
    if (db == nullptr) return;
    const GameManager* gm = GameManager::Instance;
    if (engine::GameObject* portrait = content.GetChild(2);
        portrait != nullptr && gm != nullptr && idAnimal >= 0 &&
        static_cast<std::size_t>(idAnimal) < gm->listAvatarSprite.size()) {
        if (auto* image = portrait->GetComponent<engine::Image>())
            image->sprite = gm->listAvatarSprite[static_cast<std::size_t>(idAnimal)];
    }
    if (engine::GameObject* power = content.GetChild(4))
        SetText(power->GetChild(0), std::to_string(CombatPowerOf(*db, idAnimal)) + " CP");
    // Only the icon of the monster's own element.
    if (engine::GameObject* elements = content.GetChild(5)) {
        const int element = db->ReturnTypeElement(idAnimal);
        // An element that matches no child index hides all the icons.
        for (int k = 0; k < elements->childCount(); ++k) elements->GetChild(k)->SetActive(k == element);
    }
    // The stored level counts from zero, so 0 is shown as "1".
    if (engine::GameObject* level = content.GetChild(6))
        SetText(level->GetChild(1), std::to_string(db->ReturnLevelAnimal(idAnimal) + 1));
    if (engine::GameObject* stars = content.GetChild(7))
        ShowEvolutionStars(*stars, db->ReturnEvolveAnimal(idAnimal));
    ShowMonsterName(content, idAnimal);
}

// A missing manager, kind object or Animal component each ends in an empty string, which
// ShowMonsterName then writes over any earlier name.
std::string ReturnNameAnimal(int idAnimal) {
    const GameManager* gm = GameManager::Instance;
    const engine::GameObject* kind = gm != nullptr ? gm->ReturnAnimalGOByID(idAnimal) : nullptr;
    const Animal* animal = kind != nullptr ? kind->GetComponent<Animal>() : nullptr;
    return animal != nullptr ? animal->nameAnimal : std::string();
}

void ShowMonsterName(engine::GameObject& card, int idAnimal) {
    SetText(card.Find("Name"), ReturnNameAnimal(idAnimal));
}

engine::GameObject* CardContent(engine::GameObject& card) {
    engine::GameObject* frame = card.GetChild(0);
    return frame != nullptr ? frame->GetChild(0) : nullptr;
}

engine::GameObject& CreateCatalogueCard(engine::Engine& engine, const engine::GameObject& cardTemplate,
                                        engine::GameObject& parent, int idAnimal, float scale,
                                        std::function<void()> onChoose) {
    engine::GameObject& card = engine.Instantiate(cardTemplate, &parent);
    card.SetName("Card" + std::to_string(idAnimal));
    if (auto* tag = card.GetComponent<FrameAnimal>()) tag->idAnimal = idAnimal;
    card.transform().localScale = glm::vec3(scale, scale, scale);
    // The card's content, under its frame, carries its click control.
    engine::GameObject* content = CardContent(card);
    // The caller still gets the card, tagged if it can be and scaled, but with no click action and
    // nothing filled in.
    if (content == nullptr) return card;
    if (auto* button = content->GetComponent<engine::Button>()) {
        // Listeners add up, so those already on the button are dropped first; otherwise one click
        // could run them as well as onChoose.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(std::move(onChoose));
    }
    FillMonsterCard(*content, idAnimal);
    return card;
}

void PlaceCatalogueCards(const std::vector<engine::ObjectRef>& cards, engine::GameObject& content) {
    const int count = static_cast<int>(cards.size());
    for (int k = 0; k < count; ++k) {
        auto* rt = cards[static_cast<std::size_t>(k)]->GetComponent<engine::RectTransform>();
        // A card without a rectangle still uses up its cell, leaving a gap, because the cell
        // follows from k alone.
        if (rt == nullptr) continue;
        const int column = k % kCardsPerRow;
        const int row = k / kCardsPerRow;
        // The half step puts the position in the middle of the cell, and rows go down as y falls.
        // Card 5 is in column 1, row 1: x = 210 + 105 = 315, y = -240 - 120 = -360.
        rt->anchoredPosition = {kCardStepX * static_cast<float>(column) + kCardStepX * 0.5f,
                                -kCardStepY * static_cast<float>(row) - kCardStepY * 0.5f};
    }
    if (auto* rt = content.GetComponent<engine::RectTransform>()) {
        // Rounds up so that a part-filled last row counts: 9 cards give 12 / 4 = 3 rows and a
        // height of 720, and no cards give 0.
        const int rows = (count + kCardsPerRow - 1) / kCardsPerRow;
        rt->sizeDelta.y = kCardStepY * static_cast<float>(rows);
    }
}

}  // namespace game
