// What the renderer leaves out because it cannot show: casters whose shadow cannot reach the view,
// and world labels wholly off the screen.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/unseen_canvases.h"
#include "platform/render/view_volume.h"

namespace {

using engine::Frustum;

// A camera 4 m up, 9 m back from the origin, looking at a point 1 m above it, in the renderer's own
// conventions (left-handed, looking along +z).
struct View {
    glm::mat4 placement;
    glm::mat4 viewProjection;
    float fovY = glm::radians(60.0f);
    float aspect = 540.0f / 960.0f;
    glm::vec3 eye{0.0f, 4.0f, -9.0f};

    View() {
        const glm::vec3 target(0.0f, 1.0f, 0.0f);
        const glm::vec3 forward = glm::normalize(target - eye);
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
        const glm::vec3 up = glm::cross(forward, right);
        placement =
            glm::mat4(glm::vec4(right, 0), glm::vec4(up, 0), glm::vec4(forward, 0), glm::vec4(eye, 1));
        const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(placement);
        viewProjection = glm::perspective(fovY, aspect, 0.3f, 500.0f) * view;
    }
};

// The sun 50 degrees up, in the -x +z quarter: shadows fall towards +x -z.
glm::vec3 ToSun() {
    return glm::normalize(glm::vec3(-0.5f, std::tan(glm::radians(50.0f)), 0.5f) * glm::vec3(1, 1, 1));
}

glm::quat SunRotation() {
    // The light shines along its forward axis, away from the sun.
    const glm::vec3 forward = -ToSun();
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
    const glm::vec3 up = glm::cross(forward, right);
    return glm::quat_cast(glm::mat3(right, up, forward));
}

// Kept as the renderer keeps a caster: inside the sun's footprint of the shadowed view, and with
// its way down to the floor along the rays in sight.
bool Casts(const View& v, const glm::vec3& centre, float radius, float floor) {
    const Frustum view(v.viewProjection);
    const engine::SunFootprint footprint(engine::ViewSliceCorners(v.placement, v.fovY, v.aspect, 0.3f, 70.0f),
                                         engine::SunView(SunRotation()));
    if (!footprint.Reaches(centre, radius)) return false;
    const float reach = engine::ShadowReach(centre, radius, ToSun(), floor);
    return reach < 0.0f || view.SeesSweep(centre, centre - ToSun() * reach, radius);
}

TEST(ShadowCasters, ACasterIsKeptExactlyWhenItsShadowCanFallOnWhatIsSeen) {
    const View v;
    const Frustum view(v.viewProjection);
    // Up the rays from a point on the ground in the middle of the view: out of sight itself.
    const glm::vec3 overhead = ToSun() * (14.0f / ToSun().y);
    ASSERT_FALSE(view.Sees(overhead, 0.5f)) << "the ball over the view is meant to be out of sight";
    struct Case {
        const char* name;
        glm::vec3 centre;
        float radius;
        bool inSight;
        bool kept;
    };
    const Case cases[] = {
        {"in the middle of the view", {0.0f, 0.5f, 0.0f}, 0.5f, true, true},
        {"out of sight high up, its shadow in the middle", overhead, 0.5f, false, true},
        {"just off the left, its shadow cast into the view", {-3.8f, 3.0f, 0.0f}, 0.3f, false, true},
        {"just off the right, its shadow cast away from the view", {3.8f, 0.5f, 0.0f}, 0.3f, false, false},
        {"far off to the side", {60.0f, 0.5f, 10.0f}, 0.5f, false, false},
        {"in sight beyond the shadowed part of the view", {0.0f, 0.5f, 120.0f}, 0.5f, true, false},
        {"behind the camera, its shadow cast farther back", {-2.0f, 3.0f, -11.0f}, 0.5f, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view.Sees(c.centre, c.radius), c.inSight) << c.name;
        EXPECT_EQ(Casts(v, c.centre, c.radius, 0.0f), c.kept) << c.name;
    }
}

TEST(ShadowCasters, ALowerFloorLetsAShadowFallFartherAndALowSunIsNeverBounded) {
    // A ball 1 m up beside the view casts short of it on a floor at 0 m, but into it down a slope
    // that is seen 5 m lower.
    const View v;
    const glm::vec3 beside(-5.0f, 1.0f, 2.0f);
    ASSERT_FALSE(Frustum(v.viewProjection).Sees(beside, 0.3f));
    EXPECT_FALSE(Casts(v, beside, 0.3f, 0.0f));
    EXPECT_TRUE(Casts(v, beside, 0.3f, -5.0f));
    EXPECT_LT(engine::ShadowReach({0, 5, 0}, 1.0f, glm::normalize(glm::vec3(1, 0.05f, 0)), 0.0f), 0.0f);
    EXPECT_NEAR(engine::ShadowReach({0, 5, 0}, 1.0f, {0, 1, 0}, 0.0f), 6.0f, 1e-5f);
    EXPECT_NEAR(engine::ShadowReach({0, -5, 0}, 1.0f, {0, 1, 0}, 0.0f), 0.0f, 1e-5f) << "below the floor";
}

TEST(ShadowCasters, TheLowestPointOfAPlacedBoxFollowsItsTurnAndScale) {
    const glm::vec3 lo(-0.5f), hi(0.5f);
    EXPECT_NEAR(engine::LowestPoint(glm::translate(glm::mat4(1.0f), {0, 3, 0}), lo, hi), 2.5f, 1e-5f);
    const glm::mat4 tall = glm::scale(glm::translate(glm::mat4(1.0f), {0, 3, 0}), {1, 4, 1});
    EXPECT_NEAR(engine::LowestPoint(tall, lo, hi), 1.0f, 1e-5f);
    // Turned 45 degrees about z: a corner points down, 0.707 below the centre.
    const glm::mat4 turned = glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), {0, 0, 1});
    EXPECT_NEAR(engine::LowestPoint(turned, lo, hi), -0.7071f, 1e-4f);
    // A mesh whose box is off its centre (a terrain lifted above its object).
    EXPECT_NEAR(engine::LowestPoint(glm::mat4(1.0f), {-1, 2, -1}, {1, 5, 1}), 2.0f, 1e-5f);
}

engine::UiVertex At(glm::vec3 p) {
    engine::UiVertex v;
    v.position = p;
    return v;
}

void AppendQuad(engine::UiDrawList& list, glm::vec3 centre, const std::string& picture) {
    if (list.batches.empty() || (!picture.empty() && list.batches.back().picture != picture)) {
        engine::UiBatch b;
        b.firstVertex = list.vertices.size();
        b.picture = picture;
        list.batches.push_back(b);
    }
    for (glm::vec3 d : {glm::vec3(-0.2f, -0.1f, 0), glm::vec3(0.2f, -0.1f, 0), glm::vec3(0.2f, 0.1f, 0),
                        glm::vec3(-0.2f, 0.1f, 0)})
        list.vertices.push_back(At(centre + d));
    list.batches.back().vertexCount += engine::UiDrawList::kQuadCorners;
}

TEST(UnseenCanvases, ALabelWhollyOffTheScreenIsTakenBackAndOneInPartOfItIsKept) {
    const View v;
    const Frustum view(v.viewProjection);
    struct Case {
        const char* name;
        glm::vec3 centre;
        bool dropped;
    };
    const Case cases[] = {
        {"in the middle", {0.0f, 1.5f, 0.0f}, false},
        {"far to the side", {30.0f, 1.5f, 0.0f}, true},
        {"behind the camera", {0.0f, 1.5f, -20.0f}, true},
        {"across the edge of the screen", {2.9f, 1.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        engine::UiDrawList list;
        AppendQuad(list, {0.0f, 2.0f, 0.0f}, "");  // a label drawn before, in sight
        const engine::UiDrawList before = list;
        const engine::UiListMark mark = engine::MarkOf(list);
        // The label goes on in the open batch and then starts one of its own for a picture.
        AppendQuad(list, c.centre, "");
        AppendQuad(list, c.centre + glm::vec3(0.3f, 0, 0), "heart");
        ASSERT_EQ(list.batches.size(), 2u);
        EXPECT_EQ(engine::DropUnseen(list, mark, view), c.dropped) << c.name;
        if (c.dropped) {
            EXPECT_EQ(list.vertices.size(), before.vertices.size()) << c.name;
            ASSERT_EQ(list.batches.size(), 1u) << c.name;
            EXPECT_EQ(list.batches[0].vertexCount, before.batches[0].vertexCount) << c.name;
            EXPECT_EQ(list.batches[0].picture, before.batches[0].picture) << c.name;
        } else {
            EXPECT_EQ(list.vertices.size(), before.vertices.size() + 2 * engine::UiDrawList::kQuadCorners)
                << c.name;
        }
    }
}

TEST(UnseenCanvases, AnEmptyAppendTakesNothingBack) {
    const View v;
    engine::UiDrawList list;
    AppendQuad(list, {30.0f, 0.0f, 0.0f}, "");
    const engine::UiListMark mark = engine::MarkOf(list);
    EXPECT_FALSE(engine::DropUnseen(list, mark, Frustum(v.viewProjection)));
    EXPECT_EQ(list.vertices.size(), engine::UiDrawList::kQuadCorners);
}

}  // namespace
