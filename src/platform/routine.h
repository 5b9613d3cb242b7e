// Routines: the game's timed sequences, as C++20 coroutines.
//
//   Routine Fade(float time) {
//       image.alpha = 1;
//       co_await Seconds{0.5f};   // scaled game time; stands still while the time scale is 0
//       while (...) { ...; co_await NextFrame{}; }
//   }
//   c1 = StartRoutine(Fade(1));   // runs at once up to its first wait
//
// A routine belongs to the behaviour that started it: it ends when it returns, when it is stopped
// through its handle, or when its owner's object is deactivated or destroyed. Where it resumes in
// the frame:
//   NextFixedStep  after the FixedUpdate pass of the next physics step
//   NextFrame      after the Update pass of the next frame
//   Seconds{t}     after the Update pass of the first later frame whose game time is at least the
//                  time of the wait plus t
// A wait never resumes in the same frame (or physics step) in which it began.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>

namespace engine {

class RoutineScheduler;

struct NextFrame {};
struct NextFixedStep {};
struct Seconds {
    float seconds = 0;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frame, FixedStep, Seconds };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint64_t id = 0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        struct Awaiter {
            promise_type* promise;
            WaitKind kind;
            float seconds;
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle) const;
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(NextFrame) { return {this, WaitKind::Frame, 0}; }
        Awaiter await_transform(NextFixedStep) { return {this, WaitKind::FixedStep, 0}; }
        Awaiter await_transform(Seconds s) { return {this, WaitKind::Seconds, s.seconds}; }
    };

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Names a running routine. It is a plain value: copying it names the same routine, and a handle to
// a routine that has ended is simply stale (StopRoutine on it does nothing).
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
