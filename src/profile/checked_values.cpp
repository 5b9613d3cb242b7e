// Profile values checked where they enter the game: replaced, written back and logged once.
#include "profile/checked_values.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/preference_store.h"

namespace game {

namespace {
// T is deduced from both values, so they must have the same type.
template <class T>
void Report(engine::Log& log, std::string_view key, T was, T now) {
    log.Warning("Profile: " + std::string(key) + " held " + std::to_string(was) +
                ", out of its range; it is " + std::to_string(now) + " now");
}
std::string FloatText(float v) {
    // Spelled out here because the standard library's text for NaN and infinity differs between
    // platforms.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return std::to_string(v);
}
}  // namespace

// The fallback is not checked itself: it must lie in the range, or each read would replace and log
// it again. With 0..4 and a fallback of 2, a stored 9 returns 2 and leaves 2 in the store.
int ReadIntInRange(engine::PreferenceStore& store, engine::Log& log, std::string_view key, int lowest,
                   int highest, int fallback) {
    const int value = store.ReadInt(key);
    if (value >= lowest && value <= highest) return value;
    store.WriteInt(key, fallback);
    Report(log, key, value, fallback);
    return fallback;
}

int ReadIntClamped(engine::PreferenceStore& store, engine::Log& log, std::string_view key, int lowest,
                   int highest) {
    const int value = store.ReadInt(key);
    // std::clamp needs lowest to be no greater than highest.
    const int nearest = std::clamp(value, lowest, highest);
    if (nearest == value) return value;
    store.WriteInt(key, nearest);
    Report(log, key, value, nearest);
    return nearest;
}

float ReadFloatInRange(engine::PreferenceStore& store, engine::Log& log, std::string_view key, float lowest,
                       float highest, float fallback) {
    const float value = store.ReadFloat(key);
    // NaN fails both comparisons and so goes on to the repair.
    if (value >= lowest && value <= highest) return value;
    // std::clamp would hand NaN back unchanged, hence the test for a finite value first.
    const float now = std::isfinite(value) ? std::clamp(value, lowest, highest) : fallback;
    store.WriteFloat(key, now);
    log.Warning("Profile: " + std::string(key) + " held " + FloatText(value) + ", out of its range; it is " +
                FloatText(now) + " now");
    return now;
}

}  // namespace game
