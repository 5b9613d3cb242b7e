/*
 * Gives the time of day from the system, or from a settable clock driven by the caller's time.
 */
#include "platform/clock.h"

#include <cmath>
#include <ctime>

namespace engine {

TimeOfDay SystemClock::Now() const {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

void ManualClock::Set(TimeOfDay t, double unscaledNow) {
    base_ = t.hour * 3600.0 + t.minute * 60.0 + t.second;
    setAt_ = unscaledNow;
    now_ = unscaledNow;
}

TimeOfDay ManualClock::Now() const {
    // Set to 23:59:30 at 100 s, a reading at 160 s gives 86430, which wraps to 30, so 00:00:30.
    const auto total = static_cast<long long>(std::floor(base_ + (now_ - setAt_))) % 86400;
    return {static_cast<int>(total / 3600), static_cast<int>(total / 60 % 60), static_cast<int>(total % 60)};
}

}  // namespace engine
