// A bounded in-memory record of the fight: every normal attack and skill hit, landed or evaded,
// with the rolls drawn and the thresholds they were held against. It only records what the damage
// sequences decided; it draws nothing and changes nothing, so a seeded run gives the same record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace engine {
class Engine;
}

namespace game {

struct BattleLogEntry {
    std::int64_t frame = 0;
    bool isSkill = false;
    int attackerKind = 0;  // idAnimal
    int attackerTeam = 0;
    std::uint64_t attackerSerial = 0;  // the object, to tell two monsters of one kind apart
    int defenderKind = 0;
    int defenderTeam = 0;
    std::uint64_t defenderSerial = 0;
    float evadeRoll = 0;
    float evadeThreshold = 0;
    bool evaded = false;
    // The critical roll (made at launch for a normal attack, on contact for a skill).
    float criticalRoll = 0;
    float criticalThreshold = 0;
    bool critical = false;
    float elementFactor = 1;  // 0 when the hit was evaded
    int damage = 0;
    int hpLeft = 0;
};

class BattleLog {
public:
    static constexpr std::size_t kDefaultCapacity = 4096;

    // The record of this game, kept by its engine (made on first use).
    static BattleLog& Of(engine::Engine& e);

    void Append(const BattleLogEntry& entry);
    void Clear();
    // Keeps the newest `capacity` entries.
    void SetCapacity(std::size_t capacity);
    std::size_t capacity() const { return capacity_; }
    const std::deque<BattleLogEntry>& entries() const { return entries_; }
    // Entries appended since the run started, also those that no longer fit.
    std::uint64_t totalAppended() const { return total_; }

    // One line of JSON per entry, oldest first; the newest `last` entries (all when 0).
    std::string ToJsonLines(std::size_t last = 0) const;

private:
    std::deque<BattleLogEntry> entries_;
    std::size_t capacity_ = kDefaultCapacity;
    std::uint64_t total_ = 0;
};

}  // namespace game
