// A profile file lost between two runs comes back from the backups, and the player is told so by
// the notice panel in a plain sentence, once, with the progress of the first run in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/preference_store.h"
#include "support/headless_game.h"
#include "support/temp_dir.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

constexpr const char* kNotice = "get Gameplay/Canvas/NotificationText";

TEST(ProfileRecoveryNotice, ALostProfileComesBackFromTheBackupAndThePlayerIsToldInASentence) {
    TempDir dir;
    {
        HeadlessGame game(dir.path());
        game.RunToWorld();
        game.Run("pref set int Gold 4321");
        game.Run("call GameManager.MoveToArea 0");  // the world reloads: a rolling backup
        game.Run("seconds 4");
        EXPECT_FALSE(game.Run(kNotice).Get("active").AsBool());
    }
    std::filesystem::remove(dir.path() / "prefs.sqlite");

    HeadlessGame game(dir.path());
    game.RunToWorld();
    EXPECT_TRUE(game.prefs().Report().fromBackup);
    EXPECT_EQ(game.prefs().ReadInt("Gold"), 4321);
    EXPECT_TRUE(game.Run(kNotice).Get("active").AsBool());
    EXPECT_EQ(game.Run("get Gameplay/Canvas/NotificationText/Panel/Title").Get("text").AsString(),
              "PROFILE RESTORED");
    const std::string content =
        game.Run("get Gameplay/Canvas/NotificationText/Panel/Content").Get("text").AsString();
    EXPECT_EQ(content, game.prefs().Report().message);
    EXPECT_EQ(content.find('"'), std::string::npos) << content;
    EXPECT_EQ(content.find("prefs"), std::string::npos) << content;
    EXPECT_FALSE(content.empty());
}

}  // namespace
