// Game time. The frame clock and the physics clock are kept in integer microseconds of scaled time,
// so that 2 s of frames always holds exactly 100 physics steps of 0.02 s.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr std::int64_t kFixedStepUs = 20000;
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    // Scaled seconds since the run started, as of the current frame.
    double time() const { return static_cast<double>(timeUs_) * 1e-6; }
    std::int64_t timeUs() const { return timeUs_; }
    double unscaledTime() const { return static_cast<double>(unscaledUs_) * 1e-6; }
    // The frame's scaled elapsed time (capped at kMaximumDeltaTime before scaling).
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // The physics step length.
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    std::int64_t frameCount() const { return frameCount_; }
    std::int64_t fixedStepCount() const { return fixedStepCount_; }

    float timeScale = 1.0f;
    int targetFrameRate = 60;

private:
    friend class Engine;
    std::int64_t timeUs_ = 0;
    std::int64_t unscaledUs_ = 0;
    std::int64_t accumulatorUs_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    std::int64_t frameCount_ = 0;
    std::int64_t fixedStepCount_ = 0;
};

}  // namespace engine
