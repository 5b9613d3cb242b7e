// Animator: plays a shared AnimatorController for its object (layer 0 only).
//
// It advances in its own LateUpdate, once per frame by the frame's scaled time × `speed`: after every
// Update and every routine of the frame, so a parameter set in Update or in a routine is seen in the
// same frame, and what the animator reached is what Update and routines read in the next frame.
// A paused game (time scale 0) freezes it. Parameters and state are kept while the object is hidden.
//
// Play(state) switches at once, at the given normalized time, and applies the state's on-enter
// writes. Behaviours on the same object that implement AnimationEventReceiver hear the states' events.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/component.h"

namespace engine {

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(std::string_view name) = 0;
};

class Animator final : public BehaviourOf<Animator> {
public:
    static constexpr const char* kTypeName = "Animator";

    float speed = 1.0f;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Unknown names and parameters of another type are ignored (reads give 0 / false).
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;

    void Play(std::string_view state, float normalizedTime = 0.0f);
    // The empty text without a controller.
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view name) const { return GetCurrentStateName() == name; }
    // The fraction of the current state played: 0 on entering it, 1 after one length; loops count on.
    float normalizedTime() const;
    // Runs the controller forward by `deltaTime` seconds (before `speed`); the engine calls it each frame.
    void Advance(float deltaTime);

    void Reflect(Reflector& r) override;
    void LateUpdate() override;

    Animator() = default;
    // A copy shares the controller and starts from its defaults.
    Animator(const Animator& other)
        : BehaviourOf<Animator>(other), speed(other.speed), controller_(other.controller_) {}

private:
    void EnsureStarted() const;
    void Enter(int state, float normalizedTime) const;
    bool Holds(const AnimatorController::Condition& c) const;
    int ParameterOf(std::string_view name, AnimatorController::ParameterType type) const;
    void FireEvents(float from, float to);

    std::shared_ptr<const AnimatorController> controller_;
    // The state lives in mutable fields so that reads can start the controller lazily.
    mutable std::vector<float> values_;
    mutable int state_ = -1;
    mutable float stateTime_ = 0;  // seconds of the state played, at its own speed
    mutable bool started_ = false;
};

}  // namespace engine
