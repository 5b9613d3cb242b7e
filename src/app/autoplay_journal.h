// The autoplay's record of a game for the balance report: the milestones (each catch, level-up,
// evolution, rune step, bridge, medal, boat and defeat) with the game time they came at, and a
// sample of the purse and the team every few seconds. Progress is read from the profile, which the
// journal only reads; defeats are told by the player who saw them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"

namespace engine {
class Engine;
}

namespace app {

struct Milestone {
    double time = 0;
    std::string kind;  // "catch", "level", "evolve", "rune", "bridge", "medal", "boat", "island", "defeat",
                       // "rescue" (the player was held in place and travelled back)
    int island = 0;
    std::string what;
};

struct JournalSample {
    double time = 0;
    long long gold = 0;
    long long gems = 0;
    int teamPower = 0;
    int caught = 0;
    int medals = 0;
    int island = 0;
};

// A trainer's team power as its panel showed it, beside the team's at that moment.
struct TrainerSighting {
    double time = 0;
    int trainer = 0;
    int trainerPower = 0;
    int teamPower = 0;
};

class AutoplayJournal {
public:
    explicit AutoplayJournal(engine::Engine& engine) : engine_(engine) {}

    // Looks at the profile for new progress (at most once a game second) and takes a sample.
    void Look(double now, int island);
    void Note(double now, std::string kind, std::string what);
    void Trainer(double now, int trainer, int trainerPower, int teamPower);

    const std::vector<Milestone>& milestones() const { return milestones_; }
    const std::vector<JournalSample>& samples() const { return samples_; }
    const std::vector<TrainerSighting>& sightings() const { return sightings_; }
    double lastMilestoneTime() const { return milestones_.empty() ? 0 : milestones_.back().time; }
    int medals() const { return medals_; }
    int highestIsland() const { return highestIsland_; }
    // When each island was first reached, by island.
    const std::map<int, double>& islandTimes() const { return islandTimes_; }

    engine::Json ToJson(double gameSeconds, double wallSeconds, bool finished, const std::string& end) const;

private:
    void Compare(double now, const std::string& key, long long value, const std::string& kind,
                 const std::string& what);

    engine::Engine& engine_;
    std::vector<Milestone> milestones_;
    std::vector<JournalSample> samples_;
    std::vector<TrainerSighting> sightings_;
    std::map<std::string, long long> seen_;
    std::map<int, double> islandTimes_;
    double lastLook_ = -1;
    double lastSample_ = -1e9;
    int island_ = 0;
    int medals_ = 0;
    int highestIsland_ = 0;
};

}  // namespace app
