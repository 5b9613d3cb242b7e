// Building controller definitions by name.
#include "platform/animation/animator_controller.h"

#include <stdexcept>

namespace engine {

// The name is checked before it is moved from. A parameter's position is its lasting index, used
// by conditions, on-enter writes and each Animator's values, so entries are only appended.
AnimatorController& AnimatorController::AddParameter(std::string name, ParameterType type, float value) {
    if (FindParameter(name) >= 0) throw std::invalid_argument("animator parameter defined twice: " + name);
    parameters_.push_back({std::move(name), type, value});
    return *this;
}

AnimatorController& AnimatorController::AddInt(std::string name, int defaultValue) {
    return AddParameter(std::move(name), ParameterType::Int, static_cast<float>(defaultValue));
}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
    return AddParameter(std::move(name), ParameterType::Float, defaultValue);
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    return AddParameter(std::move(name), ParameterType::Bool, defaultValue ? 1.0f : 0.0f);
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    return AddParameter(std::move(name), ParameterType::Trigger, 0.0f);
}

// The returned reference points into states_ and holds only until the next AddState, which may
// move the vector's storage.
AnimatorController::State& AnimatorController::AddState(std::string name, float length, bool loop,
                                                        float speed) {
    if (FindState(name) >= 0) throw std::invalid_argument("animator state defined twice: " + name);
    State s;
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    s.speed = speed;
    states_.push_back(std::move(s));
    return states_.back();
}

// Writes run in the order added, so the last one to a parameter wins. The value is stored without
// a look at the parameter's type; for a bool, 0 is false and anything else true.
AnimatorController& AnimatorController::OnEnter(std::string_view state, std::string_view parameter,
                                                float value) {
    states_[static_cast<std::size_t>(RequireState(state))].onEnter.push_back(
        {RequireParameter(parameter), value});
    return *this;
}

// Events keep the order they were added, not the order of their times: if one step crosses 0.5 and
// 0.2, the one added first is heard first.
AnimatorController& AnimatorController::AddEvent(std::string_view state, float normalizedTime,
                                                 std::string name) {
    states_[static_cast<std::size_t>(RequireState(state))].events.push_back(
        {normalizedTime, std::move(name)});
    return *this;
}

// Both states must already be defined; a failed lookup throws before anything is stored. The
// builder gets an index because a pointer would not survive growth of the vector.
AnimatorController::TransitionBuilder AnimatorController::AddTransition(std::string_view from,
                                                                        std::string_view to) {
    Transition t;
    t.from = RequireState(from);
    t.to = RequireState(to);
    transitions_.push_back(std::move(t));
    return TransitionBuilder(*this, transitions_.size() - 1);
}

AnimatorController::TransitionBuilder AnimatorController::AddAnyStateTransition(std::string_view to) {
    Transition t;
    t.from = kAnyState;
    t.to = RequireState(to);
    // Any-state transitions are tried before the others, in the order they were added.
    std::size_t at = 0;
    while (at < transitions_.size() && transitions_[at].from == kAnyState) ++at;
    // Inserting moves the ordinary transitions up by one: with two any-state entries the new one
    // lands at index 2, and the old index 2 becomes 3. Finish an ordinary transition's builder
    // before this call, since the builder keeps its index.
    transitions_.insert(transitions_.begin() + static_cast<long>(at), std::move(t));
    return TransitionBuilder(*this, at);
}

// Repeated calls add conditions that must all hold. The True, False and Trigger modes ignore the
// threshold.
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::When(std::string_view parameter,
                                                                                   ConditionMode mode,
                                                                                   float threshold) {
    controller_->transitions_[index_].conditions.push_back(
        {controller_->RequireParameter(parameter), mode, threshold});
    return *this;
}

// Counted in state lengths: 0.75 of a 2-second state is 1.5 seconds at speed 1. Looping does not
// reset the count, so an exit time once reached stays reached.
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::ExitTime(float normalizedTime) {
    controller_->transitions_[index_].exitTime = normalizedTime;
    return *this;
}

// The animator reads this only for any-state transitions; an ordinary one from a state to itself
// needs no permission.
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::CanTransitionToSelf(bool can) {
    controller_->transitions_[index_].canTransitionToSelf = can;
    return *this;
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Never returns -1, which as a transition's source would mean any state.
int AnimatorController::RequireState(std::string_view name) const {
    const int i = FindState(name);
    if (i < 0) throw std::invalid_argument("no animator state " + std::string(name));
    return i;
}

int AnimatorController::RequireParameter(std::string_view name) const {
    const int i = FindParameter(name);
    if (i < 0) throw std::invalid_argument("no animator parameter " + std::string(name));
    return i;
}

}  // namespace engine
