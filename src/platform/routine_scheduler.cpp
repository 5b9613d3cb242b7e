/*
 * Keeps suspended coroutines and resumes them in passes. A coroutine's wait goes through
 * await_suspend to Suspend, which notes in its entry what it waits for and queues its id; a later
 * ResumeFrame or ResumeFixedStep takes the queue and runs what is due up to its next wait. The
 * entries own the coroutine frames while the queues hold bare ids, so an id whose entry has been
 * erased is simply skipped.
 */
#include "platform/routine_scheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/time.h"

namespace engine {

void Routine::promise_type::Awaiter::await_suspend(Handle) const {
    promise->scheduler->Suspend(promise->id, kind, seconds);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& [id, entry] : entries_) {
        if (entry.handle) entry.handle.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const std::uint64_t id = nextId_++;
    // The promise must know its scheduler and id before the first resume, because await_suspend
    // reads both.
    h.promise().scheduler = this;
    h.promise().id = id;
    Entry entry;
    entry.handle = h;
    entry.owner = &owner;
    entries_.emplace(id, entry);
    // Listed under its owner before it runs, so that StopOwnedBy finds it even if its first
    // stretch deactivates the owner.
    byOwner_[&owner].push_back(id);
    Resume(id);
    return IsRunning(RoutineHandle{id}) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::Suspend(std::uint64_t id, Routine::WaitKind kind, float seconds) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    Entry& e = it->second;
    e.kind = kind;
    if (kind == Routine::WaitKind::FixedStep) {
        e.waitFrame = time_->fixedStepCount();
        fixedQueue_.push_back(id);
    } else {
        e.waitFrame = time_->frameCount();
        // A wait of 0.5 seconds begun at 2,000,000 us falls due at 2,500,000 us.
        e.dueUs = kind == Routine::WaitKind::Seconds
                      ? time_->timeUs() +
                            static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1e6))
                      : 0;
        frameQueue_.push_back(id);
    }
}

void RoutineScheduler::Resume(std::uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    // The handle is copied out because the resumed code may start or stop routines, which can
    // leave the iterator invalid.
    Routine::Handle h = it->second.handle;
    it->second.running = true;
    it->second.kind = Routine::WaitKind::None;
    h.resume();
    // The routine may have stopped itself or deactivated its owner while it ran.
    it = entries_.find(id);
    if (it == entries_.end()) return;
    // Cleared first, since Erase only marks a running entry as cancelled.
    it->second.running = false;
    if (it->second.cancelled || h.done()) Erase(id);
}

void RoutineScheduler::Erase(std::uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    if (it->second.running) {
        // Never destroy the frame that is executing; it goes when it next suspends.
        it->second.cancelled = true;
        return;
    }
    Routine::Handle h = it->second.handle;
    auto owned = byOwner_.find(it->second.owner);
    if (owned != byOwner_.end()) {
        auto& ids = owned->second;
        ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
        if (ids.empty()) byOwner_.erase(owned);
    }
    entries_.erase(it);
    if (h) h.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (handle.id != 0) Erase(handle.id);
}

void RoutineScheduler::StopOwnedBy(const Behaviour& owner) {
    auto owned = byOwner_.find(&owner);
    if (owned == byOwner_.end()) return;
    // A copy, since Erase edits the owner's list and drops it once it is empty.
    const std::vector<std::uint64_t> ids = owned->second;
    for (const std::uint64_t id : ids) Erase(id);
}

void RoutineScheduler::ResumeFixedStep() {
    std::vector<std::uint64_t> due;
    // Emptying the queue first lets resumed routines queue new waits without disturbing this loop.
    due.swap(fixedQueue_);
    std::vector<std::uint64_t> kept;
    for (const std::uint64_t id : due) {
        auto it = entries_.find(id);
        if (it == entries_.end() || it->second.kind != Routine::WaitKind::FixedStep) continue;
        if (it->second.waitFrame >= time_->fixedStepCount()) {
            kept.push_back(id);
            continue;
        }
        Resume(id);
    }
    // Waits held over go before those just begun, which keeps the queue in the order the waits
    // began.
    kept.insert(kept.end(), fixedQueue_.begin(), fixedQueue_.end());
    fixedQueue_.swap(kept);
}

void RoutineScheduler::ResumeFrame() {
    std::vector<std::uint64_t> due;
    due.swap(frameQueue_);
    std::vector<std::uint64_t> kept;
    for (const std::uint64_t id : due) {
        auto it = entries_.find(id);
        if (it == entries_.end()) continue;
        const Entry& e = it->second;
        if (e.kind != Routine::WaitKind::Frame && e.kind != Routine::WaitKind::Seconds) continue;
        // A wait begun in frame 7 needs a frame count of 8, even for Seconds{0}.
        const bool laterFrame = e.waitFrame < time_->frameCount();
        const bool timeReached = e.kind == Routine::WaitKind::Frame || time_->timeUs() >= e.dueUs;
        if (!laterFrame || !timeReached) {
            kept.push_back(id);
            continue;
        }
        Resume(id);
    }
    kept.insert(kept.end(), frameQueue_.begin(), frameQueue_.end());
    frameQueue_.swap(kept);
}

}  // namespace engine
