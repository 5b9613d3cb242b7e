// A tiny scene for animators in game time: one model with an animator, and frames of 1/64 s.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "platform/animation/animator.h"
#include "platform/engine.h"

namespace testing_support {

// 1/64 s is exact in binary, so that a state of 1 s ends on frame 64 and not one frame either side.
constexpr double kAnimatorFrame = 1.0 / 64.0;

class AnimatorScene : public ::testing::Test {
protected:
    engine::Animator& Make(std::shared_ptr<const engine::AnimatorController> controller) {
        auto& animator = e.CreateObject("Model").AddComponent<engine::Animator>();
        animator.SetController(std::move(controller));
        return animator;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(kAnimatorFrame);
    }
    engine::Engine e;
};

}  // namespace testing_support
