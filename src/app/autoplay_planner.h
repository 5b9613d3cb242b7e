// The autoplay player's plan, looked at a few times a game second: deal with the panel on screen
// (catch what is offered, fill the trainer's slots and fight when the team is close enough, pay for
// a bridge, travel on from the boat), keep the team in shape (the strongest caught kinds through
// the team panel, runes when the purse allows, evolutions, healing at a checkpoint), and otherwise
// walk to the next goal: a catch on offer, a trainer within reach, the boat once the island's
// missions are done, a bridge to open, or the nearest wild group to fight. It sees and acts only
// as a player does (see AutoplaySight and AutoplayHands).
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/autoplay_hands.h"
#include "app/autoplay_sight.h"
#include "app/autoplay_walker.h"

namespace engine {
class Engine;
}

namespace app {

class AutoplayJournal;
class ScriptProtocol;

class AutoplayPlanner {
public:
    AutoplayPlanner(engine::Engine& engine, ScriptProtocol& protocol, AutoplayJournal& journal);

    // Once a frame, after the frame ran; `now` is the game's unscaled time.
    void Tick(double now);
    // Lets go of every control (the demo is stopped).
    void LetGo();

    // What the player is after, for a look from outside ("explore", "trainer 2", ...).
    const std::string& goal() const { return goal_; }

private:
    struct Chore {
        double wait = 0;  // seconds after the previous one
        std::function<void()> act;
    };

    void Decide(double now);
    bool HandlePanels(double now);
    void Stadium(double now);
    // Queues a step `wait` seconds after the one before it (or after now, when none is waiting).
    void Later(double wait, std::function<void()> act) {
        if (chores_.empty()) choreAt_ = now_ + wait;
        chores_.push_back({wait, std::move(act)});
    }

    void ArrangeTeam();
    void TryRunes();
    void FillTrainerSlots(double now);
    void CatchOffer();
    void BridgePanel();
    void Travel();

    bool GoToTrainer(double now, int island, const glm::vec3& at);
    bool GoToBridge(double now, int island, const glm::vec3& at);
    bool GoToHeal(double now, int island, const glm::vec3& at, bool fainted);
    bool GoToWild(double now, const glm::vec3& at, const std::vector<SeenMonster>& monsters);
    void Head(const std::string& goal, const glm::vec3& target, float reach);

    // The catalogue cards of a panel: kind to combat power, and kind to shown name.
    void ReadCards(const std::string& content, std::map<int, int>* power, std::map<int, std::string>* names);
    int BestPower(int count) const;
    // The path of the object named `name` under `panel`, or nothing.
    std::string FindButton(const std::string& panel, const std::string& name) const;
    bool Avoided(const glm::vec3& p, double now) const;
    std::string Stations(int island) const;

    engine::Engine& engine_;
    AutoplaySight sight_;
    AutoplayHands hands_;
    AutoplayWalker walker_;
    AutoplayJournal& journal_;
    std::deque<Chore> chores_;
    double choreAt_ = 0;
    double now_ = 0;
    double goalSince_ = 0;
    glm::vec3 lastSpot_{0.0f};
    double lastMoveAt_ = 0;
    double nextDecision_ = 0;
    double adSince_ = -1;
    bool adStuckNoted_ = false;
    std::string goal_ = "start";

    // What the player remembers.
    std::map<int, int> cardPower_;  // caught kind: its combat power when last read
    double teamArrangedAt_ = -1e9;
    int caughtWhenArranged_ = -1;
    std::map<int, int> trainerPower_;    // trainer: the power its panel showed
    std::map<int, int> trainerLosses_;   // trainer: matches lost
    std::map<int, double> trainerRest_;  // trainer: not before this time
    int currentTrainer_ = -1;
    std::string lastBridge_;  // the goal of the last walk to a bridge
    int wantedIsland_ = -1;
    std::map<std::string, double> ignored_;  // targets given up on, until a time
    struct Danger {
        glm::vec3 at;
        double until;
    };
    std::vector<Danger> dangers_;
    bool teamWasDown_ = false;
    int healStep_ = 0;
    double arrivedAt_ = -1;
    double battleSince_ = -1;
    bool inStadium_ = false;
    double stadiumSince_ = -1;
};

}  // namespace app
