// Tree crowns between the camera and the player fade out, and come back once the way is clear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/mesh_renderer.h"
#include "world/fade_near_camera.h"

namespace {

using engine::Engine;
using engine::GameObject;
using game::FadeNearCamera;

// A block of crowns (balls of 3 units) seen by a camera at (0, 8, -12) looking at a player at the
// origin; the line runs from the camera to the player's middle, 1 unit up.
class FadeNearCameraTest : public ::testing::Test {
protected:
    Engine e;
    GameObject& eye = e.CreateObject("Camera");
    GameObject& player = e.CreateObject("Player");
    GameObject& block = e.CreateObject("Block1");
    FadeNearCamera& fade = block.AddComponent<FadeNearCamera>();

    void SetUp() override {
        eye.transform().localPosition = {0, 8, -12};
        fade.eye = &eye;
        fade.target = &player;
    }

    engine::MeshRenderer& Crown(glm::vec3 at) {
        GameObject& tree = e.CreateObject("Tree", &block);
        tree.transform().localPosition = at;
        GameObject& crown = e.CreateObject("Crown", &tree);
        auto& mr = crown.AddComponent<engine::MeshRenderer>();
        mr.shape = engine::MeshShape::Sphere;
        mr.size = glm::vec3(3);
        mr.color = {0.3f, 0.6f, 0.3f, 1};
        fade.listCrown.emplace_back(&mr);
        return mr;
    }

    void RunSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) e.Frame(1.0 / 60);
    }
};

TEST_F(FadeNearCameraTest, OnlyCrownsOnOrCloseToTheLineFromTheCameraToThePlayerFade) {
    const struct {
        const char* where;
        glm::vec3 at;
        bool fades;
    } cases[] = {
        {"halfway along the line", {0, 4.5f, -6}, true},
        {"beside the line, touching it", {1.8f, 4.5f, -6}, true},
        {"well beside the line", {6, 4.5f, -6}, false},
        {"round the camera itself", {0.5f, 8.5f, -12.5f}, true},
        {"behind the camera", {0, 12, -20}, false},
        {"behind the player", {0, 3, 6}, false},
        {"far off on the island", {40, 3, 40}, false},
    };
    std::vector<engine::MeshRenderer*> crowns;
    for (const auto& c : cases) crowns.push_back(&Crown(c.at));
    RunSeconds(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_FLOAT_EQ(crowns[i]->color.a, cases[i].fades ? fade.fadeAlpha : 1.0f) << cases[i].where;
        EXPECT_FLOAT_EQ(crowns[i]->color.g, 0.6f) << "only the crown's alpha changes";
    }
}

TEST_F(FadeNearCameraTest, AFadedCrownEasesBackWhenThePlayerWalksOutFromBehindIt) {
    engine::MeshRenderer& crown = Crown({0, 4.5f, -6});
    RunSeconds(1);
    ASSERT_FLOAT_EQ(crown.color.a, fade.fadeAlpha);
    // The player and the camera move on together, 12 units to the side.
    player.transform().localPosition = {12, 0, 0};
    eye.transform().localPosition = {12, 8, -12};
    e.Frame(1.0 / 60);
    EXPECT_GT(crown.color.a, fade.fadeAlpha) << "it starts to come back at once";
    EXPECT_LT(crown.color.a, 1.0f) << "and eases back rather than pops";
    RunSeconds(1);
    EXPECT_FLOAT_EQ(crown.color.a, 1.0f);
}

TEST_F(FadeNearCameraTest, WithoutACameraOrAPlayerNothingFadesAndACrownThatIsGoneIsPassedOver) {
    engine::MeshRenderer& gone = Crown({0, 4.5f, -6});
    engine::MeshRenderer& stays = Crown({0, 5.5f, -8});
    e.Destroy(gone.gameObject());
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(stays.color.a, fade.fadeAlpha);

    fade.target = nullptr;  // no game controller here to find a player by
    stays.color.a = 1.0f;
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(stays.color.a, 1.0f);
}

}  // namespace
