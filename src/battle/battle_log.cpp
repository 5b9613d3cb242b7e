/*
 * Holds fight entries in a queue that drops its oldest when full, and writes them out as JSON
 * text. Append and SetCapacity both keep the queue within the capacity, while a separate total
 * goes on counting entries that were dropped or never stored.
 */
#include "battle/battle_log.h"

#include <memory>
#include <sstream>

#include "platform/engine.h"

namespace game {

BattleLog& BattleLog::Of(engine::Engine& e) {
    if (BattleLog* log = e.GetService<BattleLog>()) return *log;
    return e.SetService(std::make_shared<BattleLog>());
}

void BattleLog::Append(const BattleLogEntry& entry) {
    ++total_;
    // At capacity 0 the loop below would never end its test (0 >= 0) and would pop an empty queue.
    if (capacity_ == 0) return;
    while (entries_.size() >= capacity_) entries_.pop_front();
    entries_.push_back(entry);
}

void BattleLog::Clear() {
    entries_.clear();
    total_ = 0;
}

void BattleLog::SetCapacity(std::size_t capacity) {
    capacity_ = capacity;
    while (entries_.size() > capacity_) entries_.pop_front();
}

std::string BattleLog::ToJsonLines(std::size_t last) const {
    std::ostringstream out;
    // JSON needs true and false here, not 1 and 0.
    out << std::boolalpha;
    // With 10 entries, a `last` of 3 starts at index 7. Testing the size first keeps the unsigned
    // subtraction from wrapping.
    const std::size_t from = (last == 0 || last >= entries_.size()) ? 0 : entries_.size() - last;
    for (std::size_t i = from; i < entries_.size(); ++i) {
        const BattleLogEntry& e = entries_[i];
        out << "{\"frame\":" << e.frame << ",\"skill\":" << e.isSkill
            << ",\"attacker\":{\"kind\":" << e.attackerKind << ",\"team\":" << e.attackerTeam
            << ",\"serial\":" << e.attackerSerial << "},\"defender\":{\"kind\":" << e.defenderKind
            << ",\"team\":" << e.defenderTeam << ",\"serial\":" << e.defenderSerial
            << "},\"evadeRoll\":" << e.evadeRoll << ",\"evadeThreshold\":" << e.evadeThreshold
            << ",\"evaded\":" << e.evaded << ",\"criticalRoll\":" << e.criticalRoll
            << ",\"criticalThreshold\":" << e.criticalThreshold << ",\"critical\":" << e.critical
            << ",\"element\":" << e.elementFactor << ",\"damage\":" << e.damage << ",\"hpLeft\":" << e.hpLeft
            << "}\n";
    }
    return out.str();
}

}  // namespace game
