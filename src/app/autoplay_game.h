// A game played by the autoplay player from start to end: the planner plays, the journal records,
// the watch checks, and the game ends when the last island's fourth medal is won, when the time
// budget runs out, or when no milestone has come for too long (the player is stuck). The headless
// run plays frame after frame as fast as the machine allows; the windowed demo calls Tick after
// each of its frames.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay_journal.h"
#include "app/autoplay_planner.h"
#include "app/autoplay_watch.h"

namespace engine {
class Engine;
}

namespace app {

class ScriptProtocol;

struct AutoplaySettings {
    // Game seconds to play at most; 0 plays to the end.
    double budgetSeconds = 0;
    // Without a milestone for this long the player counts as stuck and the game ends.
    double stuckSeconds = 3600;
    // Ends once this island is reached (1 to 6; 0: never), e.g. 2 for the first island's boat.
    int stopAtIsland = 0;
};

class AutoplayGame {
public:
    AutoplayGame(engine::Engine& engine, ScriptProtocol& protocol, AutoplaySettings settings);

    // One look after a frame; false once the game has ended.
    bool Tick();
    // Plays headless frames of `frameTime` until the end.
    void Play(double frameTime);
    void Stop(const std::string& why);

    bool over() const { return !end_.empty(); }
    bool finished() const { return finished_; }
    const std::string& end() const { return end_; }
    double gameSeconds() const;
    double wallSeconds() const;
    const AutoplayJournal& journal() const { return journal_; }
    const AutoplayWatch& watch() const { return watch_; }
    AutoplayPlanner& planner() { return planner_; }

    // autoplay.json (the milestones and the samples) and balance.png in `dir`; false on a write error.
    bool WriteReport(const std::filesystem::path& dir) const;

private:
    engine::Engine& engine_;
    AutoplaySettings settings_;
    AutoplayJournal journal_;
    AutoplayWatch watch_;
    AutoplayPlanner planner_;
    std::chrono::steady_clock::time_point wallStart_;
    double gameStart_ = 0;
    bool finished_ = false;
    std::string end_;
};

}  // namespace app
