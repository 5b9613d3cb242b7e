// The invariants an autoplayed game must keep, checked every game second: no error in the game's
// log, gold and gems never below zero, no monster with more hit points than its total, and no
// count of live behaviours that keeps growing (each scene visit may grow to a bound over the
// count it settled at, and no further).
#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

class AutoplayWatch {
public:
    explicit AutoplayWatch(engine::Engine& engine) : engine_(engine) {}

    void Look(double now);
    // What broke, each named once with the game time it was first seen.
    const std::vector<std::string>& breaches() const { return breaches_; }

    // A scene's live behaviours may grow to this many times the count it settled at, plus a margin.
    static constexpr double kGrowthFactor = 3.0;
    static constexpr std::size_t kGrowthMargin = 600;

private:
    void Breach(double now, const std::string& what);

    engine::Engine& engine_;
    std::vector<std::string> breaches_;
    std::vector<std::string> named_;
    double lastLook_ = -1;
    std::string scenes_;
    double sceneSince_ = 0;
    std::size_t settled_ = 0;
    std::size_t errorsSeen_ = 0;
};

}  // namespace app
