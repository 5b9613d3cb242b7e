// The store links in the real game: the more-games panel's 40 entries each open their own page of
// the table, an entry outside the table opens nothing, a headless run writes the address to the log,
// and a table with a bad entry stops the game at start, naming the file and the entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/store_links.h"
#include "support/asset_folder.h"
#include "support/headless_game.h"
#include "support/text_files.h"

namespace {

using testing_support::AssetCopy;
using testing_support::HeadlessGame;
using testing_support::ReplaceFirst;
using testing_support::TempDir;

const std::string kMoreGames = "Gameplay/Canvas/MoreGamePopup";

// Searches the whole log answer for a substring, so a line written earlier in the run also counts.
// The piece has to be specific enough to match only the event meant.
bool Logged(HeadlessGame& game, const std::string& piece) {
    const engine::Json answer = game.Run("log");
    for (const engine::Json& line : answer.Get("log").AsArray()) {
        if (line.AsString().find(piece) != std::string::npos) return true;
    }
    return false;
}

TEST(MoreGames, TheHudButtonOpensFortyEntriesEachOpeningItsOwnHttpsPage) {
    TempDir dir;
    HeadlessGame game(dir.path());
    auto links = std::make_shared<engine::RecordingLinkOpener>();
    // The engine and the test share one opener: the game hands its addresses to it and the test
    // reads them back from the same object. It is put in before the world is run.
    game.engine().SetService<engine::LinkOpener>(links);
    game.RunToWorld();
    ASSERT_TRUE(game.Run("click Gameplay/Canvas/TopBar/ButtonMoreGames").Get("clicked").AsBool());
    game.Run("seconds 1");
    ASSERT_EQ(game.Run("get " + kMoreGames + "/Panel/List").Get("children").Size(), 40u);
    for (int id = 0; id < 40; ++id) {
        EXPECT_TRUE(game.Run("click " + kMoreGames + "/Panel/List/Game" + std::to_string(id))
                        .Get("clicked")
                        .AsBool());
    }
    ASSERT_EQ(links->opened.size(), 40u);
    // The set drops duplicates, so 40 openings and 40 distinct addresses together prove that no
    // two entries share a page.
    const std::set<std::string> distinct(links->opened.begin(), links->opened.end());
    EXPECT_EQ(distinct.size(), 40u);
    for (const std::string& address : links->opened) {
        // rfind with start position 0 can only match at the very beginning, so this is a test for
        // the prefix.
        EXPECT_EQ(address.rfind("https://monster-isles.example/", 0), 0u) << address;
    }
}

TEST(MoreGames, AnEntryOutsideTheTableOpensNothingAndIsLogged) {
    TempDir dir;
    HeadlessGame game(dir.path());
    auto links = std::make_shared<engine::RecordingLinkOpener>();
    game.engine().SetService<engine::LinkOpener>(links);
    game.RunToWorld();
    // Valid ids are 0 to 39, so 40 is the first past the end and -1 the last before the beginning.
    // No button carries such an id, hence the direct call.
    for (const char* id : {"40", "-1", "1000"}) {
        game.Run(std::string("call GameManager.LinkToGooglePlay ") + id);
        EXPECT_TRUE(Logged(game, std::string("no more-games entry ") + id)) << id;
    }
    EXPECT_TRUE(links->opened.empty());
    game.Run("call GameManager.LinkToGooglePlay 39");
    EXPECT_EQ(links->opened.size(), 1u) << "the last entry is in the table";
}

TEST(MoreGames, AHeadlessRunWritesTheAddressToTheLogInsteadOfOpeningIt) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    game.Run("call GameManager.LinkToGooglePlay 0");
    EXPECT_TRUE(Logged(game, "store link more0: https://monster-isles.example/"));
}

TEST(StoreLinkFile, ANonHttpsEntryStopsTheGameNamingTheFileAndTheEntry) {
    const AssetCopy assets;
    // The entry is changed in a copy of the assets and before the game is built, because the table
    // is expected to be rejected in the constructor.
    ReplaceFirst(assets.File("store_links.json"), "https://monster-isles.example/games/sky-ferry",
                 "http://monster-isles.example/games/sky-ferry");
    TempDir data;
    // Stays empty if nothing is thrown; then the three searches below find nothing and the test
    // fails.
    std::string error;
    try {
        HeadlessGame game(data.path());
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    EXPECT_NE(error.find("store_links.json"), std::string::npos) << error;
    EXPECT_NE(error.find("\"more7\""), std::string::npos) << error;
    EXPECT_NE(error.find("http://monster-isles.example/games/sky-ferry"), std::string::npos) << error;
}

}  // namespace
