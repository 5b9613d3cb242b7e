// The banner over the world while progress cannot be saved: it appears with a write that fails on
// a full disk, stays while the disk is full, and goes once a write goes through; what was set
// meanwhile is in the file after the game quits.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "support/headless_game.h"
#include "support/small_disk.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::SmallDisk;

constexpr const char* kBanner = "get Gameplay/Canvas/SaveWarning/Banner";
constexpr const char* kLabel = "get Gameplay/Canvas/SaveWarning/Banner/Label";

TEST(SaveWarning, ShowsWhileTheDiskIsFullAndTheValuesSetMeanwhileAreSavedAtQuit) {
    SmallDisk disk(4 << 20);
    if (!disk.Mounted()) GTEST_SKIP() << "a tmpfs can only be mounted as root";
    {
        HeadlessGame game(disk.path());
        game.RunToWorld();
        game.Run("frames 2");
        EXPECT_FALSE(game.Run(kBanner).Get("active").AsBool());

        disk.Fill();
        game.Run("pref set int Gold 777");
        game.Run("frames 2");
        EXPECT_TRUE(game.Run(kBanner).Get("active").AsBool());
        EXPECT_EQ(game.Run(kLabel).Get("text").AsString(), "Progress cannot be saved: the disk is full");
        game.Run("frames 30");
        EXPECT_TRUE(game.Run(kBanner).Get("active").AsBool()) << "the notice lasts while the disk is full";

        disk.Free();
        game.Run("pref set int Gems 56");
        game.Run("frames 1");
        EXPECT_FALSE(game.Run(kBanner).Get("active").AsBool());

        disk.Fill();
        game.Run("pref set int Gold 778");
        game.Run("frames 1");
        EXPECT_TRUE(game.Run(kBanner).Get("active").AsBool());
        disk.Free();
        game.Run("quit");
    }
    engine::Log log;
    log.SetEcho(false);
    const auto store = engine::PreferenceStore::Open(disk.path(), log);
    EXPECT_FALSE(store->Report().recovered);
    EXPECT_EQ(store->ReadInt("Gold"), 778);
    EXPECT_EQ(store->ReadInt("Gems"), 56);
}

}  // namespace
