#include "app/autoplay_planner.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay_journal.h"
#include "platform/engine.h"
#include "platform/ui/text.h"

namespace app {

namespace {

const std::string kCanvas = "Gameplay/Canvas/";
const std::string kPet = kCanvas + "PetPopup/Panel/";
const std::string kTrainerPanel = kCanvas + "NPCPopup/Panel/";
const std::string kCatch = kCanvas + "CatchAnimalPopup/Panel/Content/";
const std::string kBridgePanel = kCanvas + "UnlockBridgePopup/Panel/Body/";
const std::string kAreaPanel = kCanvas + "AreaPopup/Panel/Frame/Body/";
const std::string kResult = "StadiumOffline/Canvas/ResultPanel";

// How often the player looks at the game and decides, in game seconds.
constexpr double kDecisionSeconds = 0.2;
// The team is taken to heal below this share of its hit points.
constexpr float kWeakShare = 0.6f;
// A trainer is challenged when the team's power is this share of its team's or more; each lost match
// asks for a tenth more.
constexpr float kCloseEnough = 0.95f;
// An ad card is closed once its countdown has run (five seconds) and a little more.
constexpr double kAdCardSeconds = 5.3;

float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// The label under `o` whose text ends in `suffix`, or the one on an object named `name`.
const engine::Text* FindLabel(const engine::GameObject& o, const std::string& suffix,
                              const std::string& name) {
    if (const auto* t = o.GetComponent<engine::Text>()) {
        if (!name.empty() && o.name() == name) return t;
        if (!suffix.empty() && t->text.size() >= suffix.size() &&
            t->text.compare(t->text.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return t;
        }
    }
    for (int i = 0; i < o.childCount(); ++i) {
        if (const auto* t = FindLabel(*o.GetChild(i), suffix, name)) return t;
    }
    return nullptr;
}

int KindOfCard(const std::string& name) {
    if (name.rfind("Card", 0) != 0) return -1;
    try {
        return std::stoi(name.substr(4));
    } catch (...) {
        return -1;
    }
}

}  // namespace

AutoplayPlanner::AutoplayPlanner(engine::Engine& engine, ScriptProtocol& protocol, AutoplayJournal& journal)
    : engine_(engine), sight_(engine), hands_(protocol), walker_(engine, hands_), journal_(journal) {}

void AutoplayPlanner::LetGo() {
    walker_.Stop();
    chores_.clear();
}

std::string AutoplayPlanner::Stations(int island) const {
    return "Gameplay/World/NPCAndCheckpointAreas/NPCAndCheckpointArea" + std::to_string(island + 1) + "/";
}

void AutoplayPlanner::Tick(double now) {
    now_ = now;
    // The record starts with the open world, once the profile has its first-run values.
    const auto island = sight_.Island();
    if (island) journal_.Look(now, *island);

    // An ad on screen: watch it to the end of its countdown, then close it for the reward; a card
    // that stays up is put away with Escape, and after half a minute the player plays on beside it.
    if (!hands_.AdCard().empty() && (adSince_ < 0 || now - adSince_ < 30)) {
        goal_ = "watch an ad";
        if (adSince_ < 0) adSince_ = now;
        walker_.Stop();
        if (now - adSince_ > kAdCardSeconds) hands_.CloseAdCard();
        if (now - adSince_ > 3 * kAdCardSeconds) {
            hands_.Key("Escape", true);
            hands_.Key("Escape", false);
        }
        return;
    }
    if (adSince_ >= 0 && !hands_.AdCard().empty()) {
        if (!adStuckNoted_) journal_.Note(now, "rescue", "an ad card stayed up; played on beside it");
        adStuckNoted_ = true;
    } else {
        adSince_ = -1;
        adStuckNoted_ = false;
    }

    if (!chores_.empty()) {
        if (walker_.state() != AutoplayWalker::State::Idle) walker_.Stop();
        if (now >= choreAt_) {
            Chore chore = std::move(chores_.front());
            chores_.pop_front();
            chore.act();
            choreAt_ = now + (chores_.empty() ? kDecisionSeconds : chores_.front().wait);
        }
        return;
    }
    if (now >= nextDecision_) {
        nextDecision_ = now + kDecisionSeconds;
        Decide(now);
    }
    if (walker_.state() == AutoplayWalker::State::Walking) {
        if (const auto at = sight_.PlayerPosition()) walker_.Step(*at, now);
    }
}

void AutoplayPlanner::Head(const std::string& goal, const glm::vec3& target, float reach) {
    if (goal != goal_) {
        walker_.Stop();
        goalSince_ = now_;
    }
    // A walk that has led nowhere for two minutes (a monster that keeps out of reach, a bridge end
    // or a station the way round never gets to) is given up for a while.
    if (now_ - goalSince_ > 120) {
        ignored_[goal] = now_ + 600;
        if (goal.rfind("fight ", 0) == 0) ignored_[goal.substr(6)] = now_ + 300;
        walker_.Stop();
        goal_.clear();
        return;
    }
    goal_ = goal;
    walker_.WalkTo(target, reach);
}

bool AutoplayPlanner::Avoided(const glm::vec3& p, double now) const {
    return std::any_of(dangers_.begin(), dangers_.end(),
                       [&](const Danger& d) { return d.until > now && Flat(d.at, p) < 18.0f; });
}

void AutoplayPlanner::ReadCards(const std::string& content, std::map<int, int>* power,
                                std::map<int, std::string>* names) {
    const engine::GameObject* list = sight_.Object(content);
    if (list == nullptr) return;
    for (int i = 0; i < list->childCount(); ++i) {
        const engine::GameObject& card = *list->GetChild(i);
        const int kind = KindOfCard(card.name());
        if (kind < 0) continue;
        if (const engine::Text* cp = FindLabel(card, " CP", "")) {
            const int value = std::atoi(cp->text.c_str());
            if (power != nullptr) (*power)[kind] = value;
            cardPower_[kind] = value;
        }
        if (names != nullptr) {
            if (const engine::Text* n = FindLabel(card, "", "Name")) (*names)[kind] = n->text;
        }
    }
}

int AutoplayPlanner::BestPower(int count) const {
    std::vector<int> powers;
    powers.reserve(cardPower_.size());
    for (const auto& [kind, p] : cardPower_) powers.push_back(p);
    std::sort(powers.rbegin(), powers.rend());
    int sum = 0;
    for (int i = 0; i < count && i < static_cast<int>(powers.size()); ++i)
        sum += powers[static_cast<std::size_t>(i)];
    return sum;
}

// ------------------------------------------------------------------ the panels

std::string AutoplayPlanner::FindButton(const std::string& panel, const std::string& name) const {
    const engine::GameObject* root = sight_.Object(panel);
    if (root == nullptr) return {};
    std::vector<const engine::GameObject*> open{root};
    while (!open.empty()) {
        const engine::GameObject* o = open.back();
        open.pop_back();
        if (o->name() == name) return engine_.PathOf(*o);
        for (int i = 0; i < o->childCount(); ++i) open.push_back(o->GetChild(i));
    }
    return {};
}

bool AutoplayPlanner::HandlePanels(double now) {
    if (sight_.Shown(kCanvas + "CatchAnimalPopup")) {
        walker_.Stop();
        goal_ = "catch";
        Later(0.3, [this] { CatchOffer(); });
        Later(1.0, [] {});
        return true;
    }
    if (sight_.Shown(kCanvas + "NPCPopup")) {
        goal_ = "trainer panel";
        walker_.Stop();
        Later(0.6, [this, now] { FillTrainerSlots(now); });
        return true;
    }
    if (sight_.Shown(kCanvas + "UnlockBridgePopup")) {
        goal_ = "bridge panel";
        walker_.Stop();
        Later(0.4, [this] { BridgePanel(); });
        Later(1.0, [] {});
        return true;
    }
    if (sight_.Shown(kCanvas + "AreaPopup")) {
        goal_ = "area panel";
        walker_.Stop();
        Later(0.6, [this] { Travel(); });
        Later(2.0, [] {});
        return true;
    }
    if (sight_.Shown(kCanvas + "PetPopup")) {
        goal_ = "close the team panel";
        Later(0.2, [this] { hands_.Click(kPet + "ButtonClose"); });
        Later(1.0, [] {});
        return true;
    }
    // Any other panel the player did not ask for (the rate prompt after a match, a shop) is put away
    // with its "later" or close button.
    for (const char* name :
         {"RateGamePopup", "ShopPopup", "CharacterPopup", "MoreGamePopup", "SettingPopup", "OnlinePopup"}) {
        const std::string panel = kCanvas + name;
        if (!sight_.Shown(panel)) continue;
        goal_ = std::string("close ") + name;
        Later(0.3, [this, panel] {
            for (const char* close : {"ButtonLater", "ButtonClose", "ButtonCancel"}) {
                if (const std::string path = FindButton(panel, close); !path.empty() && hands_.Click(path))
                    return;
            }
        });
        Later(1.0, [] {});
        return true;
    }
    return false;
}

void AutoplayPlanner::CatchOffer() {
    if (!sight_.Shown(kCanvas + "CatchAnimalPopup")) return;
    if (hands_.Click(kCatch + "ButtonCatch")) return;
    // No device left: a free one for an ad, else one for gems; else the chance goes by.
    if (hands_.Click(kCatch + "ButtonWatchAd")) return;
    if (hands_.Click(kCatch + "ButtonBuy")) return;
    hands_.Click(kCatch + "ButtonCancel");
}

void AutoplayPlanner::BridgePanel() {
    if (!sight_.Shown(kCanvas + "UnlockBridgePopup")) return;
    if (hands_.Click(kBridgePanel + "ButtonGold")) return;
    if (hands_.Click(kBridgePanel + "ButtonAd")) return;
    // Neither gold enough nor an ad: earn more before coming back to this bridge.
    if (goal_.rfind("bridge ", 0) == 0) ignored_[goal_] = now_ + 600;
    if (!lastBridge_.empty()) ignored_[lastBridge_] = now_ + 600;
    hands_.Click(kBridgePanel + "ButtonClose");
}

void AutoplayPlanner::Travel() {
    if (!sight_.Shown(kCanvas + "AreaPopup")) return;
    const auto island = sight_.Island().value_or(0);
    const int next = wantedIsland_ > island ? wantedIsland_ : island;
    if (next != island && hands_.Click(kAreaPanel + "Area" + std::to_string(next + 1)) &&
        hands_.Click(kAreaPanel + "ButtonTravel")) {
        goal_ = "travel";
        return;
    }
    hands_.Click(kAreaPanel + "ButtonClose");
}

void AutoplayPlanner::FillTrainerSlots(double now) {
    if (!sight_.Shown(kCanvas + "NPCPopup")) return;
    const auto island = sight_.Island().value_or(0);
    // The panel does not name its trainer: it is the one whose station the player stands at, which
    // need not be the one it was walking to (a station on the way stops the player too).
    int trainer = currentTrainer_;
    if (trainer < 0 || trainer / 4 != island) trainer = island * 4;
    if (const auto at = sight_.PlayerPosition()) {
        float nearest = 1e9f;
        for (int t = 0; t < 4; ++t) {
            // The station itself: its volume hides while its panel is open.
            const std::string station = Stations(island) + "Trainer" + std::to_string(t);
            const auto p = sight_.Shown(station) ? sight_.Position(station) : std::nullopt;
            if (p && Flat(*p, *at) < nearest) {
                nearest = Flat(*p, *at);
                trainer = island * 4 + t;
            }
        }
    }
    currentTrainer_ = trainer;
    std::map<int, int> power;
    ReadCards(kTrainerPanel + "Catalogue/Content", &power, nullptr);
    std::vector<std::pair<int, int>> best;  // power, kind
    best.reserve(power.size());
    for (const auto& [kind, p] : power) best.emplace_back(p, kind);
    std::sort(best.rbegin(), best.rend());
    std::size_t next = 0;
    for (int slot = 0; slot < 8 && next < best.size(); ++slot) {
        const std::string path = kTrainerPanel + "Slots/Slot" + std::to_string(slot);
        if (!sight_.Shown(path)) continue;
        hands_.Click(path);
        hands_.Click(kTrainerPanel + "Catalogue/Content/Card" + std::to_string(best[next++].second) +
                     "/Frame/Content");
    }
    const int theirs =
        static_cast<int>(sight_.Number(kTrainerPanel + "Powers/TrainerPower/Label").value_or(0));
    const int ours = static_cast<int>(sight_.Number(kTrainerPanel + "Powers/TeamPower/Label").value_or(0));
    trainerPower_[trainer] = theirs;
    journal_.Trainer(now, trainer, theirs, ours);
    const float need = kCloseEnough + 0.1f * static_cast<float>(trainerLosses_[trainer]);
    if (static_cast<float>(ours) >= need * static_cast<float>(theirs) &&
        sight_.Usable(kTrainerPanel + "ButtonFight")) {
        goal_ = "match " + std::to_string(trainer);
        hands_.Click(kTrainerPanel + "ButtonFight");
        Later(3.0, [] {});  // the way to the stadium
        return;
    }
    // Not strong enough yet: train first, and come back when the team has grown. The player steps
    // back out of the station's volume, which would stop it again as soon as the panel is closed.
    trainerRest_[trainer] = now + 30;
    goal_ = "leave trainer " + std::to_string(trainer);
    hands_.Click(kTrainerPanel + "ButtonClose");
    const auto at = sight_.PlayerPosition();
    const auto station =
        sight_.Position(Stations(island) + "Trainer" + std::to_string(trainer % 4) + "/TriggerNPC");
    glm::vec3 away(0, 0, -1);
    if (at && station && Flat(*at, *station) > 0.1f)
        away = glm::normalize(glm::vec3(at->x - station->x, 0, at->z - station->z));
    Later(0.8, [this, away] { hands_.Steer(away.x, away.z); });
    Later(1.5, [this] { hands_.LetGo(); });
}

void AutoplayPlanner::ArrangeTeam() {
    if (!sight_.Shown(kCanvas + "PetPopup")) return;
    std::map<int, int> power;
    std::map<int, std::string> names;
    ReadCards(kPet + "Catalogue/Content", &power, &names);
    std::vector<std::pair<int, int>> ranked;
    ranked.reserve(power.size());
    for (const auto& [kind, p] : power) ranked.emplace_back(p, kind);
    std::sort(ranked.rbegin(), ranked.rend());
    std::vector<int> wanted;
    for (std::size_t i = 0; i < ranked.size() && i < 4; ++i) wanted.push_back(ranked[i].second);
    const auto isWanted = [&](int kind) {
        return std::find(wanted.begin(), wanted.end(), kind) != wanted.end();
    };

    // Who stands in each slot, by the name its card shows.
    int inSlot[4] = {-1, -1, -1, -1};
    for (int s = 0; s < 4; ++s) {
        const std::string card = kPet + "Slots/Slot" + std::to_string(s) + "/Card";
        if (!sight_.Shown(card)) continue;
        const engine::GameObject* o = sight_.Object(card);
        const engine::Text* name = o != nullptr ? FindLabel(*o, "", "Name") : nullptr;
        for (const auto& [kind, n] : names) {
            if (name != nullptr && n == name->text) inSlot[s] = kind;
        }
    }
    for (const int kind : wanted) {
        if (std::find(std::begin(inSlot), std::end(inSlot), kind) != std::end(inSlot)) continue;
        for (int s = 0; s < 4; ++s) {
            if (inSlot[s] >= 0 && isWanted(inSlot[s])) continue;
            hands_.Click(kPet + "Slots/Slot" + std::to_string(s));
            hands_.Click(kPet + "Catalogue/Content/Card" + std::to_string(kind) + "/Frame/Content");
            inSlot[s] = kind;
            break;
        }
    }
    // Runes for each member, one panel after another, while the purse allows.
    for (int s = 0; s < 4; ++s) {
        if (inSlot[s] < 0) continue;
        for (int r = 0; r < 4; ++r) {
            Later(0.3, [this, s, r] {
                hands_.Click(kPet + "Slots/Slot" + std::to_string(s));
                hands_.Click(kPet + "Detail/Rune" + std::to_string(r));
            });
            Later(0.6, [this, r] { TryRunes(); });
        }
    }
    Later(0.4, [this] { hands_.Click(kPet + "ButtonClose"); });
    Later(1.0, [] {});
}

void AutoplayPlanner::TryRunes() {
    // A rune step is bought with gold when the purse keeps enough for the island's next bridge.
    const long long gold = sight_.Number(kCanvas + "TopBar/GoldPanel/GoldText").value_or(0);
    const auto island = sight_.Island().value_or(0);
    const long long reserve = 100LL * (island + 1);
    for (int r = 0; r < 4; ++r) {
        for (const char* kind : {"UnlockRune", "UpgradeRune"}) {
            const std::string panel = kCanvas + "PetPopup/" + kind + std::to_string(r) + "/Panel/";
            if (!sight_.Shown(panel)) continue;
            if (gold > reserve) hands_.Click(panel + "ButtonGold");
            hands_.Click(panel + "ButtonClose");
        }
    }
}

// ------------------------------------------------------------------ the stadium

void AutoplayPlanner::Stadium(double now) {
    walker_.Stop();
    if (!inStadium_) {
        inStadium_ = true;
        stadiumSince_ = now;
    }
    if (!sight_.Shown(kResult)) return;
    const engine::GameObject* win = sight_.Object(kResult + "/Board/Titles/Win");
    const bool won = win != nullptr && win->activeSelf();
    if (!won) {
        ++trainerLosses_[currentTrainer_];
        journal_.Note(now, "defeat", "lost to trainer " + std::to_string(currentTrainer_));
    }
    trainerRest_[currentTrainer_] = now + 10;
    hands_.Click(kResult + "/Board/ButtonHome");
    Later(3.0, [] {});
    inStadium_ = false;
    goal_ = "home";
}

// ------------------------------------------------------------------ the goals in the world

bool AutoplayPlanner::GoToHeal(double now, int island, const glm::vec3& at, bool fainted) {
    // The HEAL button while an ad is ready and nobody is down (HEAL would stand a fallen member up
    // too, but this player keeps its ads for the hurt), else onto the nearest checkpoint's pad: off it
    // first if the player stands on it, since only walking onto it heals.
    if (!fainted && hands_.Click(kCanvas + "ButtonFullHP")) {
        goal_ = "heal by ad";
        return true;
    }
    const std::string stations = Stations(island);
    std::optional<glm::vec3> best;
    std::string bestName;
    float bestWay = 1e9f;
    for (int c = 0; c < 4; ++c) {
        const std::string name = stations + "Checkpoint" + std::to_string(c);
        if (ignored_[name] > now) continue;
        const auto p = sight_.Position(name);
        if (!p) continue;
        const auto way = walker_.WayLength(at, *p);
        if (way && *way < bestWay) {
            bestWay = *way;
            best = p;
            bestName = name;
        }
    }
    if (!best) return false;
    if (Flat(at, *best) < 3.0f && healStep_ == 0) {
        healStep_ = 1;
    }
    const auto walkEnded = [this] {
        return walker_.state() == AutoplayWalker::State::Stuck ||
               walker_.state() == AutoplayWalker::State::NoWay;
    };
    if (healStep_ == 1) {
        const glm::vec3 off = *best + glm::vec3(0, 0, -7);
        if (Flat(at, off) < 1.5f || !walker_.WayLength(at, off)) {
            healStep_ = 2;
        } else {
            Head("heal: off the pad", off, 1.0f);
            // Held up on the way off: back onto the pad from where the player stands.
            if (walkEnded()) {
                walker_.Stop();
                healStep_ = 2;
            }
            return true;
        }
    }
    Head("heal", *best, 0.6f);
    if (walker_.state() == AutoplayWalker::State::Arrived) healStep_ = 1;
    // No way on to this pad after all: another checkpoint for a while.
    if (walkEnded() || goal_.empty()) {
        ignored_[bestName] = now + 60;
        walker_.Stop();
        healStep_ = 0;
    }
    return true;
}

bool AutoplayPlanner::GoToTrainer(double now, int island, const glm::vec3& at) {
    const std::string stations = Stations(island);
    for (int t = 0; t < 4; ++t) {
        const int id = island * 4 + t;
        const std::string station = stations + "Trainer" + std::to_string(t);
        const engine::GameObject* check = sight_.Object(station + "/MedalBoard/Medal1/Mark/Check");
        if (check == nullptr || check->activeSelf()) continue;  // won already
        // A station shows its trainer only once the ones before are beaten.
        if (trainerRest_[id] > now || ignored_[station] > now || !sight_.Shown(station + "/TriggerNPC"))
            continue;
        // A trainer seen too strong waits until the team could match it.
        if (const auto seen = trainerPower_.find(id); seen != trainerPower_.end()) {
            const float need = kCloseEnough + 0.1f * static_cast<float>(trainerLosses_[id]);
            if (static_cast<float>(BestPower(t < 2 ? 3 : 8)) < need * static_cast<float>(seen->second))
                continue;
        }
        const auto p = sight_.Position(station + "/TriggerNPC");
        if (!p || !walker_.WayLength(at, *p)) continue;
        currentTrainer_ = id;
        Head("trainer " + std::to_string(id), *p, 0.3f);
        // At the station with no panel, or no headway: another goal for a while.
        if (walker_.state() == AutoplayWalker::State::Stuck ||
            walker_.state() == AutoplayWalker::State::NoWay ||
            walker_.state() == AutoplayWalker::State::Arrived) {
            ignored_[station] = now + 60;
            walker_.Stop();
            return false;
        }
        return true;
    }
    return false;
}

bool AutoplayPlanner::GoToBridge(double now, int island, const glm::vec3& at) {
    const long long gold = sight_.Number(kCanvas + "TopBar/GoldPanel/GoldText").value_or(0);
    const bool adReady = sight_.Usable(kCanvas + "ButtonFullHP");
    if (gold < 100LL * (island + 1) && !adReady) return false;
    const std::string bridges = "Gameplay/World/BridgeAreas/BridgeArea" + std::to_string(island + 1) + "/";
    for (const std::string& bridge : sight_.ChildNames(bridges)) {
        const engine::GameObject* block = sight_.Object(bridges + bridge + "/Block");
        if (block == nullptr || !block->activeSelf() || ignored_["bridge " + bridge] > now) continue;
        for (const char* end : {"TriggerBridge1", "TriggerBridge2"}) {
            const std::string path = bridges + bridge + "/" + end;
            if (ignored_[path] > now || !sight_.Shown(path)) continue;
            const auto p = sight_.Position(path);
            if (!p || !walker_.WayLength(at, *p)) continue;
            Head("bridge " + bridge, *p, 0.3f);
            lastBridge_ = "bridge " + bridge;
            if (walker_.state() == AutoplayWalker::State::Stuck ||
                walker_.state() == AutoplayWalker::State::Arrived) {
                // Arrived and no panel, or no headway: try another end later.
                ignored_[path] = now + 60;
                walker_.Stop();
                return false;
            }
            return true;
        }
    }
    return false;
}

bool AutoplayPlanner::GoToWild(double now, const glm::vec3& at, const std::vector<SeenMonster>& monsters) {
    // A group's weight is the sum of its levels (as their panels show them) against the team's: the
    // player picks groups the team can beat, the nearest first, and the lightest when none is.
    int ours = 0;
    for (const SeenMonster& m : monsters) ours += m.ours && !m.down ? m.level + 1 : 0;
    struct Choice {
        const SeenMonster* monster;
        int weight;
        float distance;
    };
    std::vector<Choice> choices;
    for (const SeenMonster& m : monsters) {
        if (m.ours || m.down || m.offered || ignored_[m.path] > now || Avoided(m.position, now)) continue;
        int weight = 0;
        for (const SeenMonster& n : monsters) {
            if (!n.ours && !n.down && Flat(n.position, m.position) < 9.0f) weight += n.level + 1;
        }
        choices.push_back({&m, weight, Flat(m.position, at)});
    }
    const bool anyBeatable =
        std::any_of(choices.begin(), choices.end(), [&](const Choice& c) { return c.weight <= ours; });
    std::sort(choices.begin(), choices.end(), [&](const Choice& a, const Choice& b) {
        if (anyBeatable) {
            const bool ab = a.weight <= ours;
            const bool bb = b.weight <= ours;
            if (ab != bb) return ab;
            return a.distance < b.distance;
        }
        return a.weight != b.weight ? a.weight < b.weight : a.distance < b.distance;
    });
    int tried = 0;
    for (const Choice& c : choices) {
        const SeenMonster* m = c.monster;
        if (++tried > 6) break;
        if (c.distance > 8.0f && !walker_.WayLength(at, m->position)) {
            ignored_[m->path] = now + 30;
            continue;
        }
        Head("fight " + m->path, m->position, 6.0f);
        if (walker_.state() == AutoplayWalker::State::Arrived) {
            // There, and no fight began within a few seconds: this one is out of reach.
            if (arrivedAt_ < 0) arrivedAt_ = now;
            if (now - arrivedAt_ > 4) {
                ignored_[m->path] = now + 60;
                arrivedAt_ = -1;
                walker_.Stop();
            }
        } else if (walker_.state() == AutoplayWalker::State::Stuck ||
                   walker_.state() == AutoplayWalker::State::NoWay) {
            ignored_[m->path] = now + 60;
            walker_.Stop();
            continue;
        } else {
            arrivedAt_ = -1;
        }
        return true;
    }
    return false;
}

void AutoplayPlanner::Decide(double now) {
    if (sight_.InScene("StadiumOffline")) {
        Stadium(now);
        return;
    }
    const auto island = sight_.Island();
    const auto at = sight_.PlayerPosition();
    if (!island || !at) {
        goal_ = "between scenes";
        walker_.Stop();
        return;
    }
    if (*island > wantedIsland_) wantedIsland_ = *island;
    if (HandlePanels(now)) return;
    // Held in place for a minute and a half out of battle (the character no longer answers the
    // joystick): travel to this same island from the map's area panel, as a player would, which
    // brings the island back afresh.
    if (glm::length(*at - lastSpot_) > 1.0f || sight_.PlayerInBattle() || sight_.PlayerHeld()) {
        lastSpot_ = *at;
        lastMoveAt_ = now;
    }
    if (now - lastMoveAt_ > 90) {
        lastMoveAt_ = now;
        // Where and after what, so that the report tells which walk led nowhere.
        journal_.Note(now, "rescue",
                      "held in place at " + std::to_string(static_cast<int>(at->x)) + "," +
                          std::to_string(static_cast<int>(at->z)) + " after \"" + goal_ +
                          "\": travelled back to the island");
        goal_ = "travel back to the island";
        walker_.Stop();
        const std::string map = "Gameplay/Map Camera";
        hands_.Click(kCanvas + "SideButtons/ButtonMap");
        Later(1.5, [this, map] { hands_.Click(FindButton(map, "ButtonAreas")); });
        Later(1.5, [this, map, island] {
            const std::string panel = FindButton(map, "AreaPopup");
            if (panel.empty()) return;
            hands_.Click(FindButton(panel, "Area" + std::to_string(*island + 1)));
            hands_.Click(FindButton(panel, "ButtonTravel"));
        });
        Later(3.0, [] {});
        return;
    }
    const std::vector<SeenMonster> monsters = sight_.Monsters();

    // The team as the team bar shows it: alive, hurt or fallen.
    int hp = 0;
    int maxHP = 0;
    int members = 0;
    int down = 0;
    for (const SeenMonster& m : monsters) {
        if (!m.ours) continue;
        ++members;
        down += m.down ? 1 : 0;
        hp += m.down ? 0 : m.hp;
        maxHP += m.maxHP;
    }
    // The team bar tells who is in the team and who has fainted (a fainted member does not walk).
    int cards = 0;
    int fainted = 0;
    for (int c = 0; c < 4; ++c) {
        const std::string card = kCanvas + "TeamBar/Card" + std::to_string(c);
        if (!sight_.Shown(card)) continue;
        ++cards;
        fainted += sight_.Shown(card + "/Fainted") ? 1 : 0;
    }
    down = std::max(down, fainted);
    members = std::max(members, cards);
    const bool allDown = members > 0 && down == members;
    if (allDown && !teamWasDown_) {
        journal_.Note(now, "defeat",
                      "the team fell near " + std::to_string(static_cast<int>(at->x)) + "," +
                          std::to_string(static_cast<int>(at->z)));
        dangers_.push_back({*at, now + 300});
        walker_.Stop();
    }
    teamWasDown_ = allDown;
    if (sight_.PlayerHeld()) {
        goal_ = "stopped in front of something";
        walker_.Stop();
        return;  // a panel is about to open
    }
    const bool inBattle = sight_.PlayerInBattle();
    if (inBattle && !allDown) {
        // The team fights on its own; the player stands by, unless the fight drags on.
        if (battleSince_ < 0) battleSince_ = now;
        if (now - battleSince_ < 90) {
            walker_.Stop();
            goal_ = "battle";
            return;
        }
        dangers_.push_back({*at, now + 120});
    } else {
        battleSince_ = -1;
    }

    // The team panel: after a catch, and every two minutes (levels change who is strongest).
    const auto catchRow = sight_.Fraction(kCanvas + "MissionUI/CatchRow/Label");
    const int caughtMark = *island * 100 + (catchRow ? catchRow->first : 0);
    if (!inBattle && (caughtMark != caughtWhenArranged_ || now - teamArrangedAt_ > 120) &&
        sight_.Usable(kCanvas + "SideButtons/ButtonPet")) {
        caughtWhenArranged_ = caughtMark;
        teamArrangedAt_ = now;
        goal_ = "team";
        hands_.Click(kCanvas + "SideButtons/ButtonPet");
        Later(1.0, [this] { ArrangeTeam(); });
        return;
    }
    // An evolution once per card in ten minutes: when its ad's reward did not come, the card's
    // button would ask again and again.
    for (int c = 0; c < 4; ++c) {
        const std::string key = "evolve " + std::to_string(c);
        if (ignored_[key] > now) continue;
        if (hands_.Click(kCanvas + "TeamBar/Card" + std::to_string(c) + "/EvolveButton")) {
            ignored_[key] = now + 600;
            goal_ = "evolve";
            return;
        }
    }

    // A monster on offer is caught first.
    for (const SeenMonster& m : monsters) {
        if (!m.offered || ignored_[m.path] > now) continue;
        Head("catch " + m.path, m.position, 0.2f);
        if (walker_.state() == AutoplayWalker::State::Stuck ||
            walker_.state() == AutoplayWalker::State::NoWay ||
            walker_.state() == AutoplayWalker::State::Arrived) {
            ignored_[m.path] = now + 15;
            walker_.Stop();
            break;
        }
        return;
    }

    if (members > 0 && (down > 0 || static_cast<float>(hp) < kWeakShare * static_cast<float>(maxHP))) {
        if (GoToHeal(now, *island, *at, down > 0)) return;
    } else {
        healStep_ = 0;
    }

    const auto medalRow = sight_.Fraction(kCanvas + "MissionUI/MedalRow/Label");
    if (catchRow && medalRow && catchRow->first >= catchRow->second && medalRow->first >= medalRow->second &&
        *island < 5) {
        const auto boat = sight_.Position(Stations(*island) + "Boat/TriggerBoat");
        if (boat && walker_.WayLength(*at, *boat) && ignored_["boat"] <= now) {
            wantedIsland_ = *island + 1;
            Head("boat", *boat, 0.3f);
            if (walker_.state() != AutoplayWalker::State::Walking) {
                ignored_["boat"] = now + 20;
                walker_.Stop();
            }
            return;
        }
    }
    if (members > 0 && GoToTrainer(now, *island, *at)) return;
    if (GoToBridge(now, *island, *at)) return;
    if (members > 0 && GoToWild(now, *at, monsters)) return;
    goal_ = "wait";
    walker_.Stop();
}

}  // namespace app
