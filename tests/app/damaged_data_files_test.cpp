// A damaged data file stops the game with a message naming the file and the path of what is wrong,
// instead of crashing: a table over small mutated copies of the game's assets, which
// MONSTER_ISLES_ASSETS points the game at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/asset_folder.h"
#include "support/headless_game.h"
#include "support/text_files.h"

namespace {

using testing_support::AssetCopy;
using testing_support::HeadlessGame;
using testing_support::ReadText;
using testing_support::ReplaceFirst;
using testing_support::TempDir;
using testing_support::WriteText;

// Reads the JSON file, lets `edit` change it and writes it back.
void EditJson(const std::filesystem::path& file, const std::function<void(engine::Json&)>& edit) {
    // The dereference needs the file to hold valid JSON, so this helper suits damage to the
    // content; cases that break the text itself use WriteText.
    engine::Json j = *engine::Json::Parse(ReadText(file));
    edit(j);
    WriteText(file, j.Dump());
}

// The scene file's top-level objects without the one of that name.
void RemoveObject(engine::Json& scene, const std::string& name) {
    // Builds a new list in the same order. Children of other objects are not searched, and if no
    // top-level object has the name the scene stays as it was.
    engine::Json::Array kept;
    for (const engine::Json& o : scene.Get("objects").AsArray()) {
        if (o.Get("name").AsString() != name) kept.push_back(o);
    }
    scene.Set("objects", engine::Json(std::move(kept)));
}

// Edits member `key` of j (a copy put back, as Json reads its members by value).
void EditMember(engine::Json& j, const std::string& key, const std::function<void(engine::Json&)>& edit) {
    engine::Json member = j.Get(key);
    edit(member);
    j.Set(key, std::move(member));
}

// i counts from zero, as the areas[i] in the expected messages does, and the area must exist. The
// change is made inside the copied list, which EditMember then puts back into the file.
void EditArea(engine::Json& file, std::size_t i, const std::function<void(engine::Json&)>& edit) {
    EditMember(file, "areas", [&](engine::Json& areas) { edit(areas.AsArray()[i]); });
}

struct DamagedFile {
    // Shown with a failure through SCOPED_TRACE, as all the rows run in one test.
    const char* what;
    std::function<void(const AssetCopy&)> damage;
    std::vector<std::string> message;  // pieces the stop message must hold
};

// Starts the game on the damaged copy and plays to the world; the message it stops with.
std::string StopMessage(const std::filesystem::path& dataDir) {
    // Only a std::runtime_error counts as an orderly stop; an exception of another type leaves the
    // function and fails the test. An empty result means the game reached the world.
    try {
        HeadlessGame game(dataDir);
        game.RunToWorld();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(DamagedDataFiles, EachStopsTheGameWithTheFileAndThePathOfWhatIsWrong) {
    // Each row spoils one thing and leaves the rest valid, so the message can only be about that.
    // The pieces give the file, the path inside it and, where it applies, what was found and what
    // was needed.
    const std::vector<DamagedFile> cases{
        {"an area with three checkpoints",
         [](const AssetCopy& a) {
             // Dropping one of the four checkpoints of the area at index 2 gives the "3 entries"
             // and "needs 4" of the message.
             EditJson(a.File("world/areas.json"), [](engine::Json& j) {
                 EditArea(j, 2, [](engine::Json& area) {
                     EditMember(area, "checkpoints", [](engine::Json& c) { c.AsArray().pop_back(); });
                 });
             });
         },
         {"world/areas.json", "areas[2].checkpoints", "3 entries", "needs 4"}},
        {"no areas",
         [](const AssetCopy& a) { WriteText(a.File("world/areas.json"), R"({"areas": []})"); },
         {"world/areas.json", "areas", "0 entries", "needs 6"}},
        {"a fifth trainer",
         [](const AssetCopy& a) {
             // The added trainer is a copy of the first, so its own content is as valid as the
             // original's and only the count of five is wrong.
             EditJson(a.File("world/areas.json"), [](engine::Json& j) {
                 EditArea(j, 0, [](engine::Json& area) {
                     EditMember(area, "trainers", [](engine::Json& t) { t.Push(engine::Json(t[0])); });
                 });
             });
         },
         {"world/areas.json", "areas[0].trainers", "5 entries"}},
        {"areas out of id order",
         [](const AssetCopy& a) {
             EditJson(a.File("world/areas.json"),
                      [](engine::Json& j) { EditArea(j, 1, [](engine::Json& area) { area.Set("id", 4); }); });
         },
         {"world/areas.json", "areas[1].id"}},
        {"a spawn slot beyond the area's kinds",
         [](const AssetCopy& a) {
             // Each EditMember on the way down works on a copy and puts it back as it returns, so
             // the change travels from the point through its group to the area. Only the first
             // slot, 12, is outside -1..9; the other three are valid, so the path must end in
             // slots[0].
             EditJson(a.File("world/areas.json"), [](engine::Json& j) {
                 EditArea(j, 0, [](engine::Json& area) {
                     EditMember(area, "spawnGroups", [](engine::Json& groups) {
                         EditMember(groups.AsArray()[0], "points", [](engine::Json& points) {
                             points.AsArray()[0].Set("slots",
                                                     engine::Json(engine::Json::Array{12, -1, -1, -1}));
                         });
                     });
                 });
             });
         },
         {"world/areas.json", "areas[0].spawnGroups[0].points[0].slots[0]", "-1..9"}},
        {"a checkpoint without a place",
         [](const AssetCopy& a) {
             EditJson(a.File("world/areas.json"), [](engine::Json& j) {
                 EditArea(j, 3, [](engine::Json& area) {
                     EditMember(area, "checkpoints",
                                [](engine::Json& c) { c.AsArray()[1] = engine::Json("here"); });
                 });
             });
         },
         {"world/areas.json", "areas[3].checkpoints[1]"}},
        {"an area file nested a million deep",
         [](const AssetCopy& a) {
             // As many closing as opening brackets: the text is balanced, and its depth is all
             // there is to refuse.
             WriteText(a.File("world/areas.json"), std::string(1'000'000, '[') + std::string(1'000'000, ']'));
         },
         {"areas.json", "nested 1000000 levels deep"}},
        {"no GameManager",
         [](const AssetCopy& a) {
             EditJson(a.File("scenes/gameplay.json"),
                      [](engine::Json& j) { RemoveObject(j, "GameManager"); });
         },
         {"gameplay.json", "GameManager"}},
        {"no Database",
         [](const AssetCopy& a) {
             // This message gives the path from the scene down, Gameplay/Database, where the one
             // for GameManager is only asked for the name.
             EditJson(a.File("scenes/gameplay.json"), [](engine::Json& j) { RemoveObject(j, "Database"); });
         },
         {"gameplay.json", "Gameplay/Database"}},
        {"no Player",
         [](const AssetCopy& a) {
             EditJson(a.File("scenes/gameplay.json"), [](engine::Json& j) { RemoveObject(j, "Player"); });
         },
         {"gameplay.json", "Gameplay/Player"}},
        {"a canvas label renamed",
         [](const AssetCopy& a) {
             // The label is in the top bar's own file, but the message is expected to name
             // gameplay.json, the scene it belongs to.
             ReplaceFirst(a.File("scenes/gameplay/top_bar.json"), "\"GoldText\"", "\"GoldLabel\"");
         },
         {"gameplay.json", "GoldText"}},
    };
    for (const DamagedFile& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each row, so damage does not add up. It is declared before the game
        // starts and lives until the row ends, as the game reads its assets from it.
        AssetCopy assets;
        c.damage(assets);
        TempDir data;
        const std::string message = StopMessage(data.path());
        EXPECT_NE(message.find("the game data is damaged"), std::string::npos) << message;
        // The pieces may stand anywhere in the message and in any order.
        for (const std::string& piece : c.message)
            EXPECT_NE(message.find(piece), std::string::npos) << message;
    }
}

// The counterpart of the table: an unchanged copy must start, or the rows above could pass because
// of the copying and not the damage.
TEST(DamagedDataFiles, TheSoundAssetsStartAndPlay) {
    AssetCopy assets;
    TempDir data;
    EXPECT_EQ(StopMessage(data.path()), "");
}

TEST(JsonDepth, TextNestedDeeperThanTheLimitIsRefusedUnreadAndShallowerTextIsRead) {
    std::string error;
    const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
    EXPECT_FALSE(engine::Json::Parse(deep, &error).has_value());
    // The message gives the full depth of the text and not the limit, so the depth is measured to
    // the end before anything is refused.
    EXPECT_NE(error.find("nested 1000000 levels deep"), std::string::npos) << error;

    const auto nest = [](std::size_t n) { return std::string(n, '[') + std::string(n, ']'); };
    // Both sides of the limit: exactly kMaxDepth levels are still read, one more is not.
    EXPECT_TRUE(engine::Json::Parse(nest(engine::Json::kMaxDepth)).has_value());
    EXPECT_FALSE(engine::Json::Parse(nest(engine::Json::kMaxDepth + 1)).has_value());
    // Brackets inside texts are no nesting.
    EXPECT_TRUE(engine::Json::Parse("[\"" + std::string(1000, '[') + "\\\"{\"]").has_value());
    // The object is level 1, the list in "a" 2, the object in it 3 and the empty list in "b" 4.
    // The three brackets in "c" are text and count for nothing, though they would close more
    // levels than are open there.
    EXPECT_EQ(engine::Json::NestingDepth(R"({"a": [1, {"b": []}], "c": "]]]"})"), 4U);
}

}  // namespace
