// The panel files read ahead while the logo shows are the very files a scene's first load would read,
// a file read ahead counts as looked up only once a load asks for it, and a file that cannot be read
// still tells each load why.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/asset_files.h"
#include "content/scene_files.h"
#include "support/asset_folder.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

namespace {

using testing_support::AssetsAt;
using testing_support::TempDir;
using testing_support::WriteText;

TEST(SceneFilesReadAhead, EveryPanelOfTheOpenWorldAndTheStadiumIsTheFileAFirstLoadReads) {
    std::string error;
    const auto gameplay = game::ReadJsonAsset("scenes/gameplay.json", &error);
    const auto stadium = game::ReadJsonAsset("scenes/stadium_offline.json", &error);
    ASSERT_TRUE(gameplay && stadium) << error;
    game::SceneFiles ahead;
    // Both parsed scenes are declared before `ahead`, so they outlive it and the pointers handed
    // over here stay valid for its whole life.
    ahead.ReadAhead({&*gameplay, &*stadium});
    EXPECT_TRUE(ahead.Names().empty()) << "a file read ahead is not looked up until a load asks for it";

    // Never told to read ahead, so its first look-up of a name stands for an ordinary first load.
    game::SceneFiles plain;
    int compared = 0;
    const std::filesystem::path scenes = game::AssetDirectory() / "scenes";
    for (const char* folder : {"gameplay", "stadium"}) {
        for (const auto& entry : std::filesystem::directory_iterator(scenes / folder)) {
            // Names are relative to the scenes folder with forward slashes on every platform, as
            // in "gameplay/x.json", the form in which includes name a file.
            const std::string name = entry.path().lexically_relative(scenes).generic_string();
            const engine::Json* early = ahead.Get(name, &error);
            const engine::Json* late = plain.Get(name, &error);
            ASSERT_NE(early, nullptr) << name << ": " << error;
            ASSERT_NE(late, nullptr) << name << ": " << error;
            EXPECT_EQ(*early, *late) << name;
            // This compares pointers, not contents: the second look-up must return the very same
            // document, so a pointer from an earlier `Get` still holds.
            EXPECT_EQ(ahead.Get(name, &error), early) << name << " is kept after its first look-up";
            ++compared;
        }
    }
    // With both folders empty the loop would check nothing and still pass.
    EXPECT_GT(compared, 0);
    EXPECT_EQ(ahead.Names(), plain.Names());
}

TEST(SceneFilesReadAhead, FollowsIncludesIntoIncludedFilesAndReadsThemBeforeTheirLoad) {
    TempDir dir;
    // `top` names only the outer file, so the inner one can be found only by reading the outer one
    // and following its include.
    WriteText(dir.path() / "scenes/panels/outer.json", R"({"objects": [{"include": "panels/inner.json"}]})");
    WriteText(dir.path() / "scenes/panels/inner.json", R"({"objects": [{"name": "Inner"}]})");
    AssetsAt assets(dir.path());
    const engine::Json top =
        *engine::Json::Parse(R"({"objects": [{"include": "panels/outer.json"}]})", nullptr);

    game::SceneFiles files;
    files.ReadAhead({&top});
    std::string error;
    // The first look-up waits for the reading ahead to end; the inner file was read by then.
    ASSERT_NE(files.Get("panels/outer.json", &error), nullptr) << error;
    // Changing the file on disk tells the two cases apart: "Inner" means it was read before this
    // write, "Changed" would mean it was read at the look-up.
    WriteText(dir.path() / "scenes/panels/inner.json", R"({"objects": [{"name": "Changed"}]})");
    const engine::Json* inner = files.Get("panels/inner.json", &error);
    ASSERT_NE(inner, nullptr) << error;
    EXPECT_EQ(inner->Get("objects")[0].Get("name").AsString(), "Inner");
}

TEST(SceneFilesReadAhead, AFileThatCannotBeReadAheadTellsEachLoadWhyAndIsReadOnceItIsMended) {
    TempDir dir;
    // The text stops after the opening bracket, so this file exists but does not parse, while
    // missing.json is never written: two different ways to fail.
    WriteText(dir.path() / "scenes/panels/broken.json", R"({"objects": [)");
    AssetsAt assets(dir.path());
    const engine::Json top = *engine::Json::Parse(
        R"({"objects": [{"include": "panels/broken.json"}, {"include": "panels/missing.json"}]})", nullptr);

    game::SceneFiles files;
    files.ReadAhead({&top});
    for (const char* name : {"panels/broken.json", "panels/missing.json"}) {
        // The string is new on each pass, so the second load has to give the reason itself and
        // cannot pass on text left by the first.
        for (int load = 0; load < 2; ++load) {
            std::string error;
            EXPECT_EQ(files.Get(name, &error), nullptr) << name;
            EXPECT_NE(error.find(name), std::string::npos)
                << "load " << load << " of " << name << ": " << error;
        }
    }
    // The same `files` has already failed on this name, so the look-up below succeeds only if a
    // failure is not kept as the final answer.
    WriteText(dir.path() / "scenes/panels/broken.json", R"({"objects": []})");
    std::string error;
    EXPECT_NE(files.Get("panels/broken.json", &error), nullptr) << error;
}

}  // namespace
