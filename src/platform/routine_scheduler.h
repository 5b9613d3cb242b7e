// Keeps the running routines and resumes them at their points of the frame.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/routine.h"

namespace engine {

class Behaviour;
class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(&time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait; returns an empty handle when it ended at once.
    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopOwnedBy(const Behaviour& owner);
    bool IsRunning(RoutineHandle handle) const { return entries_.count(handle.id) != 0; }
    std::size_t Count() const { return entries_.size(); }

    // Called by the engine at the two resume points of the frame.
    void ResumeFixedStep();
    void ResumeFrame();

    // Called from a routine's wait.
    void Suspend(std::uint64_t id, Routine::WaitKind kind, float seconds);

private:
    struct Entry {
        Routine::Handle handle;
        const Behaviour* owner = nullptr;
        Routine::WaitKind kind = Routine::WaitKind::None;
        std::int64_t dueUs = 0;
        std::int64_t waitFrame = 0;  // frame (or physics step) in which the wait began
        bool running = false;
        bool cancelled = false;
    };

    void Resume(std::uint64_t id);
    void Erase(std::uint64_t id);

    const Time* time_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::unordered_map<const Behaviour*, std::vector<std::uint64_t>> byOwner_;
    std::vector<std::uint64_t> frameQueue_;  // next-frame and seconds waits, in the order they began
    std::vector<std::uint64_t> fixedQueue_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
