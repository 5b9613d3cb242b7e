// The catch as the player sees it, drawn by the real renderer in an off-screen window: the offered
// monster with its label, the close-up with the catch panel open, the device in flight, shaking and
// finishing. Every picture must be a picture, and the panel must show over the close-up. With
// MONSTER_ISLES_KEEP_SHOTS=DIR the pictures are kept in DIR for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/game_session.h"
#include "app/script_protocol.h"
#include "battle/point_spawn_animal.h"
#include "camera/catch_object.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/object.h"
#include "platform/render/image_file.h"
#include "platform/transform.h"
#include "platform/window/window_service.h"
#include "profile/database.h"
#include "support/offscreen_window.h"
#include "support/picture_measures.h"
#include "support/screenshot_folder.h"
#include "support/temp_dir.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace {

using testing_support::CoarseColours;
using testing_support::MeanDifference;
using testing_support::ScreenshotFolder;
using testing_support::TempDir;

constexpr double kFrame = 1.0 / 60;

TEST(CatchScreenshots, TheOfferTheCloseUpWithItsPanelAndTheDevicesFlightAndShakesArePictures) {
    TempDir dir;
    const ScreenshotFolder shots("MONSTER_ISLES_KEEP_SHOTS");

    app::Options options;
    options.dataDir = dir.path() / "data";
    options.script = "in-process";  // a scripted run: fixed seed, frame time and clock
    app::GameSession session = app::StartGameSession(options);
    engine::Engine& e = *session.engine;
    e.log().SetEcho(false);
    std::string error;
    std::unique_ptr<engine::WindowService> window = testing_support::OpenOffscreenWindow(e, error);
    SKIP_WITHOUT_GRAPHICS(window, error);
    app::ScriptProtocol protocol(e, options.frameTime, session.clock);
    const auto run = [&](const std::string& command) {
        std::string answer;
        protocol.Execute(command, &answer);
        return answer;
    };
    const auto frames = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) e.Frame(kFrame);
    };
    const auto shoot = [&](const char* name) {
        return testing_support::ShootAndRead(*window, shots.File(name));
    };
    const auto teleport = [&](glm::vec3 p) {
        run("teleport " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z));
    };

    for (int i = 0; i < 60 * 10 && e.FindObjectByName("Area1") == nullptr; ++i) e.Frame(kFrame);
    frames(0.5);
    game::GameManager& gm = *game::GameManager::Instance;
    game::Database& db = *game::Database::Instance;
    for (int slot = 0; slot < 4; ++slot) db.SetIDAnimalInTeam(slot, slot < 2 ? 5 + 2 * slot : -1);
    for (int id : {5, 7}) db.SetCurrentHPAnimal(id, db.ReturnTotalHP(id));
    gm.UpdateAnimalInTeam();

    // The offer: the first point's group goes, and its catchable monster comes.
    auto& point = *gm.listSpawnArea[0]->GetChild(0)->GetChild(0)->GetComponent<game::PointSpawnAnimal>();
    for (const auto& entry : point.listAnimal) {
        if (entry) e.Destroy(*entry);
    }
    for (int i = 0; i < 200 && !(point.isCatch && !point.listAnimal.empty()); ++i) e.Frame(kFrame);
    ASSERT_TRUE(point.isCatch);
    const glm::vec3 at = point.gameObject().transform().position();
    teleport(at + glm::vec3(-0.5f, 0.1f, 6));  // just past the monster, outside the catch volume
    frames(2.5);
    const engine::RgbImage offer = shoot("catch_offer.png");

    teleport(at + glm::vec3(-1, 0.1f, -2.3f));  // just inside the volume, as a player walking up
    frames(1.1 + 1.0);                          // the panel opens after a second and grows for almost another
    ASSERT_TRUE(gm.player->isCatch);
    const engine::RgbImage closeUp = shoot("catch_closeup_panel.png");

    run("click Gameplay/Canvas/CatchAnimalPopup/Panel/Content/ButtonCatch");
    ASSERT_TRUE(gm.catchObjectHandle);
    auto& thrown = *gm.catchObjectHandle->GetComponent<game::CatchObject>();
    frames(0.4);
    const engine::RgbImage flight = shoot("catch_flight.png");
    for (int i = 0; i < 120 && !thrown.isStartShake; ++i) e.Frame(kFrame);
    frames(2.0);
    auto& animator = *thrown.gameObject().GetComponent<engine::Animator>();
    for (int i = 0; i < 30 && !(animator.IsInState("Shake") && animator.normalizedTime() > 0.1f); ++i)
        e.Frame(kFrame);
    EXPECT_TRUE(animator.IsInState("Shake"));
    const engine::RgbImage shake = shoot("catch_shake.png");
    for (int i = 0; i < 400 && !thrown.effectFinish->activeSelf(); ++i) e.Frame(kFrame);
    frames(0.15);
    const engine::RgbImage finish = shoot("catch_finish.png");
    for (int i = 0; i < 200 && gm.player->isCatch; ++i) e.Frame(kFrame);
    frames(1.0);
    const engine::RgbImage after = shoot("catch_after.png");

    const std::pair<const char*, const engine::RgbImage*> pictures[] = {
        {"offer", &offer}, {"close-up", &closeUp}, {"flight", &flight},
        {"shake", &shake}, {"finish", &finish},    {"after", &after}};
    for (const auto& [name, image] : pictures) {
        ASSERT_GT(image->width, 0) << name;
        EXPECT_GT(CoarseColours(*image), 12u) << name << " is blank or nearly one colour";
    }
    EXPECT_GT(MeanDifference(offer.rgb, closeUp.rgb), 3.0) << "the close-up and its panel change the view";
    EXPECT_GT(MeanDifference(closeUp.rgb, flight.rgb), 3.0) << "the panel closes for the throw";
    window.reset();
}

}  // namespace
