// The real game in its window, with no display: a script takes screenshots of what a player sees,
// and none of them may be blank or a single colour.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include "platform/render/image_file.h"
#include "support/picture_measures.h"
#include "support/temp_dir.h"

namespace {

using testing_support::CoarseColours;
using testing_support::MeanDifference;
using testing_support::TempDir;

// Runs the built game as a separate process and judges it by the files it leaves behind. One
// script moves it from the logo to the world, the settings panel and two quality settings, taking
// a screenshot at each stop and then quitting. The exit status is checked before any picture is
// read, so a failed run is reported with the game's own output.
TEST(GameScreenshots, TheLogoTheWorldTheSettingsAndBothEndsOfTheQualityRangeAreAllPictures) {
    TempDir dir;
    const auto shot = [&](const char* name) { return (dir.path() / name).string(); };
    const std::string script =
        "seconds 2\nscreenshot " + shot("logo.png") + "\nseconds 5.5\nscreenshot " + shot("world.png") +
        "\ncall GameManager.ShowSettingPopup\nseconds 1.2\nscreenshot " + shot("settings.png") +
        "\ncall PopupUI.ClosePopup\nseconds 0.2\ncall Setting.OnClickQuality 0\nframes 2\nscreenshot " +
        shot("quality0.png") + "\ncall Setting.OnClickQuality 4\nframes 2\nscreenshot " +
        shot("quality4.png") + "\nquit\n";
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before the game starts.
    std::ofstream(dir.path() / "script.txt") << script;
    const std::string command =
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(MONSTER_ISLES_BINARY) +
        " --data-dir '" + (dir.path() / "data").string() + "' --script '" +
        (dir.path() / "script.txt").string() + "' > '" + (dir.path() / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream out(dir.path() / "out.txt");
    const std::string output((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    // Both the exit code and the message must match, so any other failure still reaches the
    // assertion below instead of being skipped.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1 &&
        output.find("cannot open the game window") != std::string::npos) {
        GTEST_SKIP() << "no graphics context on this machine: " << output;
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

    // The order matters: the comparisons below pick the world and settings as 1 and 2, and the two
    // qualities as 3 and 4.
    engine::RgbImage images[5];
    const char* names[] = {"logo.png", "world.png", "settings.png", "quality0.png", "quality4.png"};
    for (int i = 0; i < 5; ++i) {
        images[i] = engine::ReadPng(shot(names[i]));
        ASSERT_GT(images[i].width, 0) << names[i] << " was not written\n" << output;
        EXPECT_GT(CoarseColours(images[i]), 12u) << names[i] << " is blank or nearly one colour";
    }
    EXPECT_GT(MeanDifference(images[1].rgb, images[2].rgb), 3.0) << "the settings panel shows over the world";
    EXPECT_GT(MeanDifference(images[3].rgb, images[4].rgb), 0.5)
        << "the lowest and highest quality look different";
}

}  // namespace
