/*
 * Answers the autoplay player's questions by asking the engine anew on every call, by scene name,
 * object path or component type. Apart from Object, which hands out the live pointer, the queries
 * return copies that stay valid when the scene changes. A missing object becomes false, an empty
 * string, an empty list or nothing, so the caller needs no null check for them. Number and
 * Fraction parse what Text returns with one shared helper.
 */
#include "app/autoplay_sight.h"

#include <cctype>
#include <charconv>

#include "battle/animal.h"
#include "platform/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "world/player.h"

namespace app {

bool AutoplaySight::InScene(const std::string& name) const {
    for (const auto& n : engine_.LoadedSceneNames()) {
        if (n == name) return true;
    }
    return false;
}

// Needs both the area scene and Gameplay, so a half-loaded pair gives nothing. The result counts
// from 0: Area3 beside Gameplay returns 2.
std::optional<int> AutoplaySight::Island() const {
    for (int a = 1; a <= 6; ++a) {
        if (InScene("Area" + std::to_string(a)) && InScene("Gameplay")) return a - 1;
    }
    return std::nullopt;
}

engine::GameObject* AutoplaySight::Object(const std::string& path) const {
    return engine_.FindByPath(path);
}

bool AutoplaySight::Shown(const std::string& path) const {
    const engine::GameObject* o = Object(path);
    return o != nullptr && o->activeInHierarchy();
}

bool AutoplaySight::Usable(const std::string& path) const {
    const engine::GameObject* o = Object(path);
    if (o == nullptr || !o->activeInHierarchy()) return false;
    const auto* button = o->GetComponent<engine::Button>();
    return button != nullptr && button->interactable;
}

// Does not look at whether the label is active, so ask Shown as well where that matters. A missing
// label and a blank one read the same.
std::string AutoplaySight::Text(const std::string& path) const {
    const engine::GameObject* o = Object(path);
    const auto* text = o != nullptr ? o->GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->text : std::string();
}

namespace {

// Blanks are skipped by hand because from_chars does not skip them. A number too large for long
// long gives nothing, like text without digits, and `end` is then left alone. Otherwise `end` is
// the index in `s` just past the digits: " 12/30" gives 12 and 3.
std::optional<long long> LeadingNumber(const std::string& s, std::size_t* end = nullptr) {
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])) != 0) ++i;
    long long v = 0;
    const auto r = std::from_chars(s.data() + i, s.data() + s.size(), v);
    if (r.ec != std::errc()) return std::nullopt;
    if (end != nullptr) *end = static_cast<std::size_t>(r.ptr - s.data());
    return v;
}

}  // namespace

std::optional<long long> AutoplaySight::Number(const std::string& path) const {
    return LeadingNumber(Text(path));
}

std::optional<std::pair<int, int>> AutoplaySight::Fraction(const std::string& path) const {
    const std::string s = Text(path);
    std::size_t end = 0;
    const auto a = LeadingNumber(s, &end);
    // The slash must follow the first number directly: in "3/10" `end` is 1 and the second number
    // is read from index 2, while "3 /10" gives nothing.
    if (!a || end >= s.size() || s[end] != '/') return std::nullopt;
    const auto b = LeadingNumber(s.substr(end + 1));
    if (!b) return std::nullopt;
    return std::make_pair(static_cast<int>(*a), static_cast<int>(*b));
}

std::vector<std::string> AutoplaySight::ChildNames(const std::string& path) const {
    std::vector<std::string> names;
    const engine::GameObject* o = Object(path);
    if (o == nullptr) return names;
    for (int i = 0; i < o->childCount(); ++i) names.push_back(o->GetChild(i)->name());
    return names;
}

std::optional<glm::vec3> AutoplaySight::Position(const std::string& path) const {
    const engine::GameObject* o = Object(path);
    if (o == nullptr) return std::nullopt;
    return o->transform().position();
}

std::optional<glm::vec3> AutoplaySight::PlayerPosition() const {
    const auto* player = engine_.FindObjectOfType<game::Player>();
    if (player == nullptr) return std::nullopt;
    return player->transform().position();
}

bool AutoplaySight::PlayerInBattle() const {
    const auto* player = engine_.FindObjectOfType<game::Player>();
    return player != nullptr && player->isInBattle;
}

bool AutoplaySight::PlayerHeld() const {
    const auto* player = engine_.FindObjectOfType<game::Player>();
    return player != nullptr && (player->isCatch || player->isFaceToNPC || player->isFaceToBoat);
}

std::vector<SeenMonster> AutoplaySight::Monsters() const {
    std::vector<SeenMonster> seen;
    for (const game::Animal* a : engine_.FindObjectsOfType<game::Animal>()) {
        if (!a->gameObject().activeInHierarchy() || a->gameObject().isDestroying()) continue;
        SeenMonster m;
        // A path rather than a pointer, so the entry can outlive the monster.
        m.path = engine_.PathOf(a->gameObject());
        m.kind = a->idAnimal;
        m.ours = a->idTeam == 0;
        m.offered = a->status == game::Animal::Status::Catch;
        m.down = a->isDeath;
        m.hp = a->hp;
        m.maxHP = a->maxHP;
        m.level = a->level;
        m.position = a->transform().position();
        seen.push_back(std::move(m));
    }
    return seen;
}

}  // namespace app
