// An animation controller definition: named parameters with defaults, states with their lengths, and
// transitions between them. One definition is shared by every Animator that plays it.
//
// Parameters are int, float, bool or trigger (a bool that a transition consumes when it fires).
// A state plays for `length` seconds at `speed`; a looping state starts over, a non-looping one holds
// its last pose while its normalized time goes on growing past 1. On entering a state its `onEnter`
// writes set parameters (a controller lowers its own attack flag that way). Events fire when the
// normalized time crosses their point (each loop, for a looping state).
//
// Transitions leave a state (or any state) for another when all their conditions hold and, with an
// exit time, once the normalized time has reached it. They are tried in the order they were added,
// the any-state ones first; at most one is taken per step.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorController {
public:
    enum class ParameterType { Int, Float, Bool, Trigger };
    enum class ConditionMode {
        IntEquals,
        IntNotEquals,
        IntGreater,
        IntLess,
        FloatGreater,
        FloatLess,
        FloatAtLeast,
        True,
        False,
        Trigger
    };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Int;
        // The default, as the parameter's type reads it (ints and bools are whole numbers).
        float defaultValue = 0;
    };
    struct Condition {
        int parameter = -1;
        ConditionMode mode = ConditionMode::True;
        float threshold = 0;
    };
    struct ParameterWrite {
        int parameter = -1;
        float value = 0;
    };
    struct Event {
        float normalizedTime = 0;
        std::string name;
    };
    struct State {
        std::string name;
        float length = 1.0f;  // seconds
        bool loop = true;
        float speed = 1.0f;
        std::vector<ParameterWrite> onEnter;
        std::vector<Event> events;
    };
    static constexpr int kAnyState = -1;
    struct Transition {
        int from = kAnyState;
        int to = 0;
        std::vector<Condition> conditions;
        std::optional<float> exitTime;
        // An any-state transition may restart the state it leads to only when this is set.
        bool canTransitionToSelf = false;
    };

    // A transition being defined: conditions are added with the parameter's name.
    class TransitionBuilder {
    public:
        TransitionBuilder& When(std::string_view parameter, ConditionMode mode, float threshold = 0);
        TransitionBuilder& ExitTime(float normalizedTime);
        TransitionBuilder& CanTransitionToSelf(bool can = true);

    private:
        friend class AnimatorController;
        TransitionBuilder(AnimatorController& c, std::size_t i) : controller_(&c), index_(i) {}
        AnimatorController* controller_;
        std::size_t index_;
    };

    AnimatorController& AddInt(std::string name, int defaultValue = 0);
    AnimatorController& AddFloat(std::string name, float defaultValue = 0);
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddTrigger(std::string name);
    // The first state added is the default state.
    State& AddState(std::string name, float length, bool loop = true, float speed = 1.0f);
    // Sets `parameter` to `value` whenever `state` is entered.
    AnimatorController& OnEnter(std::string_view state, std::string_view parameter, float value);
    AnimatorController& AddEvent(std::string_view state, float normalizedTime, std::string name);
    TransitionBuilder AddTransition(std::string_view from, std::string_view to);
    TransitionBuilder AddAnyStateTransition(std::string_view to);

    // -1 when there is no such state or parameter. Unknown names in the definition calls above throw
    // std::invalid_argument: a controller with a typo is a broken build of the content.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    int defaultState() const { return states_.empty() ? -1 : 0; }

private:
    AnimatorController& AddParameter(std::string name, ParameterType type, float value);
    int RequireState(std::string_view name) const;
    int RequireParameter(std::string_view name) const;

    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
};

}  // namespace engine
