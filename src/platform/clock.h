// The local time of day, behind an interface so that tests and scripts can set it.
#pragma once

namespace engine {

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class LocalClock {
public:
    virtual ~LocalClock() = default;
    virtual TimeOfDay Now() const = 0;
};

// Reads the machine's local time.
class SystemClock final : public LocalClock {
public:
    TimeOfDay Now() const override;
};

// A clock that shows whatever it was last set to; the headless runner's `clock` command sets it.
// Once set it keeps running with the game's unscaled time so that minutes pass in long runs.
class ManualClock final : public LocalClock {
public:
    void Set(TimeOfDay t, double unscaledNow);
    void SetUnscaledTime(double unscaledNow) { now_ = unscaledNow; }
    TimeOfDay Now() const override;

private:
    double base_ = 0;  // seconds since midnight at the moment of Set
    double setAt_ = 0;
    double now_ = 0;
};

}  // namespace engine
