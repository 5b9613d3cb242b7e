// Animator: parameters, the current state and its clock, transitions and events.
#include "platform/animation/animator.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/object.h"

namespace engine {

namespace {
const std::string kNoState;
using Mode = AnimatorController::ConditionMode;
using Type = AnimatorController::ParameterType;
}  // namespace

// Only clears the old values and state; the next read, write or step starts the new controller
// through EnsureStarted.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    started_ = false;
    values_.clear();
    state_ = -1;
    stateTime_ = 0;
}

// Copies the defaults in parameter order, so values_ shares the controller's indices, then enters
// the default state, whose on-enter writes therefore override the defaults. A controller without
// states gives -1: nothing plays, but its parameters still work.
void Animator::EnsureStarted() const {
    if (started_ || !controller_) return;
    started_ = true;
    values_.clear();
    for (const auto& p : controller_->parameters()) values_.push_back(p.defaultValue);
    Enter(controller_->defaultState(), 0.0f);
}

// The clock starts at a fraction of the length: 0.25 of a 2-second state gives 0.5 seconds. A
// negative index leaves the animator without a state.
void Animator::Enter(int state, float normalizedTime) const {
    state_ = state;
    if (state < 0) return;
    const auto& s = controller_->states()[static_cast<std::size_t>(state)];
    stateTime_ = normalizedTime * s.length;
    for (const auto& w : s.onEnter) values_[static_cast<std::size_t>(w.parameter)] = w.value;
}

// Gives the index into values_, or -1 for an unknown name, a wrong type or no controller. Bools
// and triggers are interchangeable here, so SetBool can raise a trigger and GetBool can read one;
// int and float do not mix.
int Animator::ParameterOf(std::string_view name, Type type) const {
    EnsureStarted();
    if (!controller_) return -1;
    const int i = controller_->FindParameter(name);
    if (i < 0) return -1;
    const Type actual = controller_->parameters()[static_cast<std::size_t>(i)].type;
    const bool boolLike =
        (actual == Type::Bool || actual == Type::Trigger) && (type == Type::Bool || type == Type::Trigger);
    return actual == type || boolLike ? i : -1;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (const int i = ParameterOf(name, Type::Int); i >= 0)
        values_[static_cast<std::size_t>(i)] = static_cast<float>(value);
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = ParameterOf(name, Type::Float); i >= 0) values_[static_cast<std::size_t>(i)] = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = ParameterOf(name, Type::Bool); i >= 0)
        values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
    if (const int i = ParameterOf(name, Type::Trigger); i >= 0) values_[static_cast<std::size_t>(i)] = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = ParameterOf(name, Type::Trigger); i >= 0) values_[static_cast<std::size_t>(i)] = 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = ParameterOf(name, Type::Int);
    return i >= 0 ? static_cast<int>(values_[static_cast<std::size_t>(i)]) : 0;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = ParameterOf(name, Type::Float);
    return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterOf(name, Type::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0.0f;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    // Starting comes first, because a later lazy start would put the default state over the one
    // played here. Naming the current state restarts it; an unknown name changes nothing.
    EnsureStarted();
    if (!controller_) return;
    const int i = controller_->FindState(state);
    if (i >= 0) Enter(i, normalizedTime);
}

const std::string& Animator::GetCurrentStateName() const {
    EnsureStarted();
    if (!controller_ || state_ < 0) return kNoState;
    return controller_->states()[static_cast<std::size_t>(state_)].name;
}

float Animator::normalizedTime() const {
    EnsureStarted();
    if (!controller_ || state_ < 0) return 0.0f;
    const float length = controller_->states()[static_cast<std::size_t>(state_)].length;
    // A state without length counts as fully played: exit times up to 1 are met at once, and since
    // the value never moves, its events do not fire.
    return length > 0 ? stateTime_ / length : 1.0f;
}

// The int modes truncate both sides, so a threshold of 2.7 compares as 2.
bool Animator::Holds(const AnimatorController::Condition& c) const {
    const float v = values_[static_cast<std::size_t>(c.parameter)];
    switch (c.mode) {
        case Mode::IntEquals:
            return static_cast<int>(v) == static_cast<int>(c.threshold);
        case Mode::IntNotEquals:
            return static_cast<int>(v) != static_cast<int>(c.threshold);
        case Mode::IntGreater:
            return static_cast<int>(v) > static_cast<int>(c.threshold);
        case Mode::IntLess:
            return static_cast<int>(v) < static_cast<int>(c.threshold);
        case Mode::FloatGreater:
            return v > c.threshold;
        case Mode::FloatLess:
            return v < c.threshold;
        case Mode::FloatAtLeast:
            return v >= c.threshold;
        case Mode::True:
        case Mode::Trigger:
            return v != 0.0f;
        case Mode::False:
            return v == 0.0f;
    }
    return false;
}

// Covers the span after `from` up to and including `to`, so an event exactly on the end of one
// step is not heard again in the next. An event at 0 is silent on entry and in a looping state
// first fires at 1. Time that stands still or runs backwards fires nothing.
void Animator::FireEvents(float from, float to) {
    const auto& s = controller_->states()[static_cast<std::size_t>(state_)];
    if (s.events.empty() || !(to > from)) return;
    const int state = state_;
    for (const auto& ev : s.events) {
        // Each crossing of the event's point; a looping state crosses it once per loop.
        const float first = s.loop ? std::floor(from - ev.normalizedTime) + 1.0f : 0.0f;
        // For an event at 0.1 and a looping step from 0.9 to 1.2, `first` is floor(0.8) + 1 = 1:
        // it fires at 1.1, and the next candidate, 2.1, lies past the step.
        for (float k = first; ev.normalizedTime + k <= to; k += 1.0f) {
            if (ev.normalizedTime + k <= from) continue;
            // The count is read anew on each pass, because a receiver may add components while the
            // loop runs.
            for (std::size_t i = 0; i < gameObject().components().size(); ++i) {
                auto* c = gameObject().components()[i].get();
                if (!c->IsBehaviour() || !static_cast<Behaviour*>(c)->isActiveAndEnabled()) continue;
                if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(c))
                    receiver->OnAnimationEvent(ev.name);
            }
            // A receiver may have switched the state: the rest of this state's events are void.
            if (state_ != state || !s.loop) break;
        }
        if (state_ != state) return;
    }
}

// Moves the clock, fires the events crossed and only then tries transitions, so a parameter set by
// a receiver counts in the same step. A transition starts its target at 0, dropping any time left
// over.
void Animator::Advance(float deltaTime) {
    EnsureStarted();
    if (!controller_ || state_ < 0) return;
    const auto& states = controller_->states();
    const float before = normalizedTime();
    stateTime_ += deltaTime * speed * states[static_cast<std::size_t>(state_)].speed;
    FireEvents(before, normalizedTime());
    if (state_ < 0) return;

    // Read again, since a receiver may have played another state, and exit times must be judged by
    // that state's own time.
    const float t = normalizedTime();
    for (const auto& tr : controller_->transitions()) {
        if (tr.from == AnimatorController::kAnyState) {
            if (tr.to == state_ && !tr.canTransitionToSelf) continue;
        } else if (tr.from != state_) {
            continue;
        }
        if (tr.exitTime && t < *tr.exitTime) continue;
        bool all = true;
        for (const auto& c : tr.conditions) all = all && Holds(c);
        if (!all) continue;
        // Triggers are lowered before Enter, so an on-enter write that raises the same one
        // survives. Triggers the taken transition does not name stay raised for later steps.
        for (const auto& c : tr.conditions) {
            if (c.mode == Mode::Trigger) values_[static_cast<std::size_t>(c.parameter)] = 0.0f;
        }
        Enter(tr.to, 0.0f);
        return;
    }
}

void Animator::Reflect(Reflector& r) {
    r.Field("speed", speed);
}

void Animator::LateUpdate() {
    Advance(engine().time().deltaTime());
}

}  // namespace engine
