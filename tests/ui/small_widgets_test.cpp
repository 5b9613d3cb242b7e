// The spinner, the billboard, the frame-rate label and the display model's tag.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/ui/text.h"
#include "ui/face_camera.h"
#include "ui/id_animal_ui.h"
#include "ui/rotate_ui.h"
#include "ui/show_fps.h"

namespace {

// Runs four small interface components through real engine frames and checks what each leaves in
// its transform, text or active flag. Every test builds its own engine and objects, sets the
// component's fields, and only then calls Frame, because the work under test happens during
// frames. Frame lengths are chosen so that the expected angles and rates can be worked out by
// hand.
TEST(RotateUI, TurnsAboutZOrYAtItsSpeedAndNeverAboutX) {
    struct Case {
        game::RotateUI::Type type;
        glm::vec3 expected;  // after one second from (10, 20, 30)
    };
    const Case cases[] = {
        {game::RotateUI::Type::z, {10, 20, 75}},
        {game::RotateUI::Type::y, {10, 65, 30}},
        {game::RotateUI::Type::x, {10, 20, 30}},
    };
    for (const Case& c : cases) {
        engine::Engine e;
        engine::GameObject& o = e.CreateObject("Spinner");
        o.transform().SetEulerAngles({10, 20, 30});
        auto& spin = o.AddComponent<game::RotateUI>();
        spin.type = c.type;
        spin.speed = 45;
        // Fifty frames of 0.02 s make one second, so a speed of 45 adds 45 degrees to the chosen
        // angle: z goes from 30 to 75, y from 20 to 65.
        for (int i = 0; i < 50; ++i) e.Frame(0.02);
        const glm::vec3 euler = o.transform().eulerAngles();
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(euler[k], c.expected[k], 1e-2) << static_cast<int>(c.type) << " " << k;
    }
}

TEST(FaceCamera, TurnsItsReadableSideToTheCameraUprightAndRestsWhileTheCameraIsHidden) {
    engine::Engine e;
    engine::GameObject& camera = e.CreateObject("Main Camera");
    // The camera stands above the label as well as behind it, so a label that followed its height
    // would tilt and fail the y check.
    camera.transform().SetPosition({0, 10, -10});
    engine::GameObject& label = e.CreateObject("Label");
    label.transform().SetPosition({0, 0, 0});
    label.AddComponent<game::FaceCamera>();
    e.Frame(1.0 / 60);

    // Its front points away from the camera, level with the ground.
    const glm::vec3 forward = label.transform().forward();
    EXPECT_NEAR(forward.x, 0, 1e-5);
    EXPECT_NEAR(forward.y, 0, 1e-5) << "no tilt about x";
    EXPECT_NEAR(forward.z, 1, 1e-5);

    camera.transform().SetPosition({10, 0, 0});
    e.Frame(1.0 / 60);
    EXPECT_NEAR(label.transform().forward().x, -1, 1e-5);

    // The camera also moves to the other side while hidden. Had the label followed it, its forward
    // x would be 0 instead of the earlier -1.
    camera.SetActive(false);
    camera.transform().SetPosition({0, 0, 10});
    e.Frame(1.0 / 60);
    EXPECT_NEAR(label.transform().forward().x, -1, 1e-5) << "unchanged while the camera is hidden";
}

TEST(FaceCamera, KeepsFacingTheCameraWhenItsMonsterTurnsOrWhenSomethingElseTurnsIt) {
    engine::Engine e;
    engine::GameObject& camera = e.CreateObject("Main Camera");
    camera.transform().SetPosition({0, 10, -10});
    engine::GameObject& monster = e.CreateObject("Monster");
    engine::GameObject& label = e.CreateObject("Label", &monster);
    label.transform().localPosition = {0, 2, 0};
    label.AddComponent<game::FaceCamera>();
    // One expectation serves several steps: the monster turns in place and the label sits straight
    // above it, so the direction away from the camera stays +z.
    const auto facesAway = [&](const char* what) {
        SCOPED_TRACE(what);
        const glm::vec3 forward = label.transform().forward();
        EXPECT_NEAR(forward.x, 0, 1e-5);
        EXPECT_NEAR(forward.y, 0, 1e-5);
        EXPECT_NEAR(forward.z, 1, 1e-5);
    };
    e.Frame(1.0 / 60);
    facesAway("at first");
    e.Frame(1.0 / 60);
    facesAway("with nothing moved");

    // The label is the monster's child and inherits this turn, so it has to make up for the
    // parent's rotation, not merely keep its own.
    monster.transform().SetRotation(engine::EulerToQuat({0, 90, 0}));
    e.Frame(1.0 / 60);
    facesAway("after its monster turned");

    label.transform().SetLocalEulerAngles({30, 45, 0});
    e.Frame(1.0 / 60);
    facesAway("after it was turned by hand");

    // This puts the label at (-10, 2, -10), level with the camera in z and 10 to its left, so away
    // from the camera is now -x.
    monster.transform().SetPosition({-10, 0, -10});
    e.Frame(1.0 / 60);
    EXPECT_NEAR(label.transform().forward().x, -1, 1e-5) << "from beside the camera";
}

TEST(ShowFPS, ShowsTheRateOfTheSmoothedFrameTimeRoundedUp) {
    engine::Engine e;
    engine::GameObject& o = e.CreateObject("Fps");
    auto& text = o.AddComponent<engine::Text>();
    auto& fps = o.AddComponent<game::ShowFPS>();
    fps.fpsText = &text;
    e.Frame(0.02);
    // The smoothed time moves a tenth of the way to the frame time: from 0 towards 0.02 gives
    // 0.002, and 1 / 0.002 is 500.
    EXPECT_FLOAT_EQ(fps.deltaTime, 0.002f);
    EXPECT_EQ(text.text, "FPS: 500");
    e.Frame(0.02);  // 0.002 + 0.0018 = 0.0038: 263.2 shows as 264
    EXPECT_EQ(text.text, "FPS: 264");
    // Each frame leaves nine tenths of the gap, so after 400 frames practically nothing of it
    // remains.
    for (int i = 0; i < 400; ++i) e.Frame(0.05);
    EXPECT_NEAR(fps.deltaTime, 0.05f, 1e-6) << "it settles on the frame time";
}

TEST(IDAnimalUI, HidesBothEvolutionPartsBeforeTheFirstFrame) {
    engine::Engine e;
    engine::GameObject& model = e.CreateObject("Model");
    engine::GameObject& first = e.CreateObject("Evolve1", &model);
    engine::GameObject& second = e.CreateObject("Evolve2", &model);
    auto& tag = model.AddComponent<game::IDAnimalUI>();
    tag.evolveObject1 = first;
    tag.evolveObject2 = second;
    EXPECT_TRUE(first.activeSelf());
    e.Frame(1.0 / 60);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_FALSE(second.activeSelf());
    // A part shown after the first frame has to stay shown, so the hiding must not be repeated on
    // later frames.
    second.SetActive(true);
    e.Frame(1.0 / 60);
    EXPECT_TRUE(second.activeSelf()) << "only once";
}

}  // namespace
