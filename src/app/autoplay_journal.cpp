/*
 * Turns repeated looks at the stored profile into dated milestones and spaced samples, and writes
 * the whole record out as JSON. Look reads the preference store and passes each value to Compare,
 * which remembers the last value per key and calls Note when one has risen. Note and Trainer
 * append whatever they are given, so the lists keep call order. Look also sets the island that
 * Note stamps on a milestone, so it should run before outside calls to Note. ToJson changes
 * nothing and can be called at any point.
 */
#include "app/autoplay_journal.h"

#include "platform/engine.h"
#include "platform/preference_store.h"
#include "profile/database.h"
#include "profile/profile_keys.h"
#include "profile/stat.h"
#include "ui/monster_card.h"

namespace app {

namespace keys = game::keys;
using engine::Json;

namespace {

constexpr double kSampleSeconds = 10;

}  // namespace

void AutoplayJournal::Note(double now, std::string kind, std::string what) {
    milestones_.push_back({now, std::move(kind), island_, std::move(what)});
}

void AutoplayJournal::Trainer(double now, int trainer, int trainerPower, int teamPower) {
    sightings_.push_back({now, trainer, trainerPower, teamPower});
}

// Only a rise becomes a milestone. A jump from 2 to 5 between two looks gives one entry, not
// three, and a fall is stored silently, so climbing back is noted again.
void AutoplayJournal::Compare(double now, const std::string& key, long long value, const std::string& kind,
                              const std::string& what) {
    const auto it = seen_.find(key);
    if (it == seen_.end()) {
        seen_[key] = value;  // the first look only learns where the profile stands
        return;
    }
    if (value > it->second) Note(now, kind, what);
    it->second = value;
}

void AutoplayJournal::Look(double now, int island) {
    // With lastLook_ starting at -1, a first look at time 0 passes, since 0 - (-1) is not below
    // 1.0. The same negative start marks the first look.
    if (now - lastLook_ < 1.0) return;
    const bool first = lastLook_ < 0;
    lastLook_ = now;
    if (!engine_.hasPrefs()) return;
    engine::PreferenceStore& prefs = engine_.prefs();
    // Set before the comparisons below, because Note stamps their milestones with it.
    island_ = island;
    // The island the game starts on gets a time but no milestone, as nothing was reached yet.
    if (!islandTimes_.contains(island)) {
        islandTimes_[island] = now;
        if (!first) Note(now, "island", "island " + std::to_string(island + 1) + " reached");
    }
    highestIsland_ = std::max(highestIsland_, island);

    const auto flag = [&](const std::string& key) { return prefs.ReadText(key) == keys::kFlagOn ? 1 : 0; };
    int caught = 0;
    for (int k = 0; k < game::Database::kKindCount; ++k) {
        const std::string name = "kind " + std::to_string(k);
        const int isCaught = flag(keys::AnimalIsCatched(k));
        caught += isCaught;
        Compare(now, keys::AnimalIsCatched(k), isCaught, "catch", name);
        // The level, evolution and rune keys of an uncaught kind are not looked at. Their baseline
        // is therefore learned once the kind is caught, and the values it arrives with add no
        // milestones beside the catch.
        if (isCaught == 0) continue;
        // Levels and stages are stored from zero: a stored 3 reads "to level 4". Rune values below
        // are written as stored.
        Compare(now, keys::AnimalLevel(k), prefs.ReadInt(keys::AnimalLevel(k)), "level",
                name + " to level " + std::to_string(prefs.ReadInt(keys::AnimalLevel(k)) + 1));
        Compare(now, keys::AnimalEvolve(k), prefs.ReadInt(keys::AnimalEvolve(k)), "evolve",
                name + " to stage " + std::to_string(prefs.ReadInt(keys::AnimalEvolve(k)) + 1));
        for (const game::Stat s : game::kStats) {
            const std::string key = keys::AnimalLevelRune(k, s);
            Compare(now, key, prefs.ReadInt(key), "rune",
                    name + " rune " + std::to_string(static_cast<int>(s)) + " to " +
                        std::to_string(prefs.ReadInt(key)));
        }
    }
    int medals = 0;
    // Trainers are numbered through all areas, four to each, so trainer 6 is the third one of the
    // second area.
    for (int t = 0; t < game::Database::kAreaCount * 4; ++t) {
        const int won = flag(keys::NPCMedal(t));
        medals += won;
        Compare(now, keys::NPCMedal(t), won, "medal", "trainer " + std::to_string(t));
    }
    medals_ = medals;
    for (int a = 0; a < game::Database::kAreaCount; ++a) {
        Compare(now, keys::AreaUnlock(a), flag(keys::AreaUnlock(a)), "boat",
                "island " + std::to_string(a + 1) + " opened");
        for (int b = 0; b < 4; ++b) {
            Compare(now, keys::AreaBridge(a, b), flag(keys::AreaBridge(a, b)), "bridge",
                    "island " + std::to_string(a + 1) + " bridge " + std::to_string(b));
        }
    }
    // Only the sample is spaced out; milestones and the medal count above are brought up to date
    // at every look that gets this far.
    if (now - lastSample_ < kSampleSeconds && !first) return;
    lastSample_ = now;
    JournalSample s;
    s.time = now;
    s.gold = prefs.ReadInt(keys::kGold);
    s.gems = prefs.ReadInt(keys::kGem);
    s.caught = caught;
    s.medals = medals;
    s.island = island;
    if (const game::Database* db = game::Database::Instance) {
        for (int slot = 0; slot < game::Database::kTeamSize; ++slot) {
            const int kind = prefs.ReadInt(keys::Team(slot));
            // A slot whose stored kind is out of range adds no power.
            if (kind >= 0 && kind < game::Database::kKindCount) s.teamPower += game::CombatPowerOf(*db, kind);
        }
    } else if (!samples_.empty()) {
        // Without the database no power can be worked out, so the last one is carried on instead
        // of showing a drop to 0.
        s.teamPower = samples_.back().teamPower;
    }
    samples_.push_back(s);
}

Json AutoplayJournal::ToJson(double gameSeconds, double wallSeconds, bool finished,
                             const std::string& end) const {
    Json j = Json::MakeObject();
    j.Set("finished", finished);
    j.Set("end", end);
    j.Set("gameSeconds", gameSeconds);
    j.Set("wallSeconds", wallSeconds);
    j.Set("speed", wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0);
    j.Set("medals", medals_);
    j.Set("islandsReached", highestIsland_ + 1);
    Json::Array islands;
    for (auto it = islandTimes_.begin(); it != islandTimes_.end(); ++it) {
        const auto next = std::next(it);
        // An island's time runs until the next higher island was first reached, the last one's
        // until gameSeconds, which must be on the same clock as Look's `now`. Reached at 0 and 300
        // with 500 played, two islands get 300 and 200 seconds.
        const double until = next != islandTimes_.end() ? next->second : gameSeconds;
        Json o = Json::MakeObject();
        o.Set("island", it->first + 1);
        o.Set("reachedAt", it->second);
        o.Set("seconds", until - it->second);
        islands.push_back(std::move(o));
    }
    j.Set("islands", Json(std::move(islands)));
    Json::Array list;
    for (const Milestone& m : milestones_) {
        Json o = Json::MakeObject();
        o.Set("time", m.time);
        o.Set("kind", m.kind);
        o.Set("island", m.island + 1);
        o.Set("what", m.what);
        list.push_back(std::move(o));
    }
    j.Set("milestones", Json(std::move(list)));
    Json::Array trainers;
    for (const TrainerSighting& t : sightings_) {
        Json o = Json::MakeObject();
        o.Set("time", t.time);
        o.Set("trainer", t.trainer);
        o.Set("trainerPower", t.trainerPower);
        o.Set("teamPower", t.teamPower);
        trainers.push_back(std::move(o));
    }
    j.Set("trainers", Json(std::move(trainers)));
    Json::Array samples;
    for (const JournalSample& s : samples_) {
        Json o = Json::MakeObject();
        o.Set("time", s.time);
        o.Set("gold", static_cast<std::int64_t>(s.gold));
        o.Set("gems", static_cast<std::int64_t>(s.gems));
        o.Set("teamPower", s.teamPower);
        o.Set("caught", s.caught);
        o.Set("medals", s.medals);
        o.Set("island", s.island + 1);
        samples.push_back(std::move(o));
    }
    j.Set("samples", Json(std::move(samples)));
    return j;
}

}  // namespace app
