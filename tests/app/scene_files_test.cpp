// Every scene and template file the game ships loads without a single error, and a run of the real
// game from the logo into the open world writes no error to its log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/game_composition.h"
#include "content/asset_files.h"
#include "content/scene_files.h"
#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += "\n  " + line;
    return out;
}

TEST(SceneFiles, EverySceneFileUnderTheAssetsIsOneTheGameReads) {
    std::set<std::string> read;
    TempDir dir;
    HeadlessGame game(dir.path());
    for (const auto& use : game::SceneFileUses()) {
        read.insert(use.file);
        if (use.scene.empty()) continue;
        game.engine().LoadScene(use.scene);
        game.Run("frames 2");
    }
    // The panel files the scenes include, named below assets/scenes/.
    for (const auto& name : game.engine().GetService<game::SceneFiles>()->Names())
        read.insert("scenes/" + name);
    const std::filesystem::path root = game::AssetDirectory();
    std::vector<std::string> unread;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        const std::string file = entry.path().lexically_relative(root).generic_string();
        if (read.count(file) == 0) unread.push_back(file);
    }
    EXPECT_TRUE(unread.empty()) << "files no scene loads, so no test checks:" << Lines(unread);
}

TEST(SceneFiles, TheTemplatesAndEverySceneLoadWithoutAnError) {
    for (const auto& use : game::SceneFileUses()) {
        TempDir dir;
        // The session reads the templates' file and builds the logo before its first frame.
        HeadlessGame game(dir.path());
        if (!use.scene.empty()) {
            game.engine().LoadScene(use.scene);
            game.Run("frames 2");
            const engine::Json scenes = game.Run("scene").Get("scenes");
            ASSERT_FALSE(scenes.AsArray().empty());
            EXPECT_EQ(scenes[0].AsString(), use.scene) << use.file;
        }
        const std::vector<std::string> errors = game.engine().log().Errors();
        EXPECT_TRUE(errors.empty()) << use.file << " (" << use.scene << "):" << Lines(errors);
    }
}

TEST(SceneFiles, TheGameRunsFromTheLogoIntoTheOpenWorldWithoutAnErrorInItsLog) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    game.Run("seconds 2");
    const engine::Json scenes = game.Run("scene").Get("scenes");
    EXPECT_EQ(scenes.Dump(), R"(["Gameplay","Area1"])");
    const engine::Json errors = game.Run("log errors").Get("log");
    EXPECT_TRUE(errors.AsArray().empty()) << "the log's error lines: " << errors.Dump()
                                          << "\nthe whole log: " << game.Run("log").Get("log").Dump();
}

}  // namespace
