#include "app/autoplay_walker.h"

#include "app/autoplay_hands.h"
#include "platform/engine.h"
#include "platform/navigation/navigation_world.h"

namespace app {

namespace {

// A corner counts as reached this close when the way on from there is straight (the character turns
// wide at speed), and as passed this close whatever comes after it.
constexpr float kCornerReach = 1.6f;
constexpr float kCornerPassed = 0.5f;
// Without getting a unit closer for this long, the way is planned again.
constexpr double kNoProgressSeconds = 3.0;
constexpr int kMostReplans = 4;
// A step aside from something in the way lasts this long.
constexpr double kAsideSeconds = 0.8;

float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

std::optional<float> AutoplayWalker::WayLength(const glm::vec3& from, const glm::vec3& to) const {
    const auto* nav = engine_.GetService<engine::NavigationWorld>();
    if (nav == nullptr || !nav->hasNavMesh()) return std::nullopt;
    const auto corners = nav->PathCorners(from, to);
    if (corners.empty()) return std::nullopt;
    // The mesh ends short of a point on a stand or in the water: a way that stops far off is none.
    if (Flat(corners.back(), to) > 4.0f) return std::nullopt;
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) length += Flat(corners[i], corners[i - 1]);
    return length;
}

bool AutoplayWalker::Straight(const glm::vec3& from, const glm::vec3& to) const {
    const auto* nav = engine_.GetService<engine::NavigationWorld>();
    if (nav == nullptr || !nav->hasNavMesh()) return false;
    const auto corners = nav->PathCorners(from, to);
    return corners.size() == 2 && Flat(corners.back(), to) < 0.5f;
}

void AutoplayWalker::WalkTo(const glm::vec3& target, float reach) {
    // The same goal keeps its walk, or how the walk ended, until the planner stops it.
    if (target_ && state_ != State::Idle && Flat(*target_, target) < 0.5f) return;
    target_ = target;
    reach_ = reach;
    corners_.clear();
    next_ = 0;
    replans_ = 0;
    state_ = State::Walking;
    asideUntil_ = -1;
    bestDistance_ = 1e9f;
    lastProgressTime_ = -1;
}

void AutoplayWalker::Stop() {
    hands_.LetGo();
    state_ = State::Idle;
    target_.reset();
    corners_.clear();
}

bool AutoplayWalker::Plan(const glm::vec3& from) {
    const auto* nav = engine_.GetService<engine::NavigationWorld>();
    corners_.clear();
    next_ = 1;
    if (nav == nullptr || !nav->hasNavMesh()) return false;
    corners_ = nav->PathCorners(from, *target_);
    if (corners_.empty() || Flat(corners_.back(), *target_) > 4.0f) {
        corners_.clear();
        return false;
    }
    return true;
}

AutoplayWalker::State AutoplayWalker::Step(const glm::vec3& from, double now) {
    if (state_ != State::Walking || !target_) return state_;
    const float distance = Flat(from, *target_);
    if (distance <= reach_) {
        hands_.LetGo();
        state_ = State::Arrived;
        return state_;
    }
    if (lastProgressTime_ < 0) lastProgressTime_ = now;
    if (distance < bestDistance_ - 1.0f) {
        bestDistance_ = distance;
        lastProgressTime_ = now;
    }
    const bool noHeadway = now - lastProgressTime_ > kNoProgressSeconds;
    if (corners_.empty() || noHeadway || now - plannedAt_ > 5.0) {
        if (noHeadway && ++replans_ > kMostReplans) {
            hands_.LetGo();
            state_ = State::Stuck;
            return state_;
        }
        if (noHeadway) {
            lastProgressTime_ = now;
            bestDistance_ = distance;
            // Held up by something on the way (a post, a monster, a fence end): a step to one side,
            // then the other side the next time, before going on.
            asideUntil_ = now + kAsideSeconds;
            side_ = -side_;
        }
        plannedAt_ = now;
        if (!Plan(from)) {
            hands_.LetGo();
            state_ = State::NoWay;
            return state_;
        }
    }
    // A corner near by is passed once the way on from here is straight: cutting it short where the
    // way bends round a bank or a fence end would walk into them.
    while (next_ + 1 < corners_.size() && Flat(from, corners_[next_]) < kCornerReach &&
           (Flat(from, corners_[next_]) < kCornerPassed || Straight(from, corners_[next_ + 1]))) {
        ++next_;
    }
    // The last leg goes at the point itself, which may stand off the mesh's edge.
    const glm::vec3 toward = next_ + 1 >= corners_.size() ? *target_ : corners_[next_];
    const float x = toward.x - from.x;
    const float z = toward.z - from.z;
    if (now < asideUntil_) {
        hands_.Steer(-z * side_, x * side_);
    } else {
        hands_.Steer(x, z);
    }
    return state_;
}

}  // namespace app
