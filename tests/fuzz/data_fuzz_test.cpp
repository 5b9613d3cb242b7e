// Mutated copies of the game's data files: the game either starts and plays, or stops with a
// message; it never crashes. Each mutated file is written to the case record before the game
// starts on it, so that a crash leaves the file to keep.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "support/asset_folder.h"
#include "support/headless_game.h"
#include "support/text_files.h"

namespace {

using testing_support::AssetCopy;
using testing_support::HeadlessGame;
using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::WriteText;

// The files the game reads at start and at its first scene loads.
const std::vector<std::string>& Targets() {
    static const std::vector<std::string> files{
        "world/areas.json", "scenes/gameplay.json",  "scenes/gameplay/top_bar.json",
        "scenes/logo.json", "scenes/templates.json", "monster_kinds.json"};
    return files;
}

class Mutator {
public:
    explicit Mutator(fuzz::LineSource& source) : source_(source) {}

    // One change somewhere in the tree: an entry or member dropped or doubled, a value of another
    // type or at the edge of its range; or the text cut short or nested deep.
    std::string Mutate(const std::string& text) {
        auto json = engine::Json::Parse(text);
        if (!json || source_.Pick(8) == 0) return MutateText(text);
        nodes_ = 0;
        Count(*json);
        target_ = source_.Pick(nodes_);
        seen_ = 0;
        Visit(*json);
        return json->Dump();
    }

private:
    void Count(const engine::Json& j) {
        ++nodes_;
        if (j.IsArray()) {
            for (const auto& e : j.AsArray()) Count(e);
        } else if (j.IsObject()) {
            for (const auto& m : j.AsObject()) Count(m.second);
        }
    }

    engine::Json Replacement() {
        const std::vector<engine::Json> values{engine::Json(),
                                               engine::Json(-1),
                                               engine::Json(0),
                                               engine::Json(1'000'000'000),
                                               engine::Json(-2147483647),
                                               engine::Json(1e300),
                                               engine::Json(0.5),
                                               engine::Json("?"),
                                               engine::Json(""),
                                               engine::Json(true),
                                               engine::Json::MakeArray(),
                                               engine::Json::MakeObject()};
        return source_.Pick(values);
    }

    // Walks to the target node in the order Count numbered them and changes it.
    bool Visit(engine::Json& j) {
        if (seen_++ == target_) {
            Change(j);
            return true;
        }
        if (j.IsArray()) {
            for (auto& e : j.AsArray()) {
                if (Visit(e)) return true;
            }
        } else if (j.IsObject()) {
            // Members are reached through copies put back, as Json hands out members by value.
            const engine::Json::Object members = j.AsObject();
            for (const auto& [key, value] : members) {
                engine::Json copy = value;
                if (Visit(copy)) {
                    if (copy.IsNull() && removeMember_) {
                        engine::Json kept = engine::Json::MakeObject();
                        for (const auto& [k, v] : members) {
                            if (k != key) kept.Set(k, v);
                        }
                        j = std::move(kept);
                    } else {
                        j.Set(key, std::move(copy));
                    }
                    return true;
                }
            }
        }
        return false;
    }

    void Change(engine::Json& j) {
        removeMember_ = false;
        if (j.IsArray() && !j.AsArray().empty() && source_.Pick(2) == 0) {
            auto& a = j.AsArray();
            const std::size_t i = source_.Pick(a.size());
            if (source_.Pick(2) == 0) {
                a.erase(a.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                a.push_back(engine::Json(a[i]));
            }
            return;
        }
        if (source_.Pick(4) == 0) {
            removeMember_ = true;
            j = engine::Json();
            return;
        }
        j = Replacement();
    }

    std::string MutateText(std::string text) {
        switch (source_.Pick(3)) {
            case 0:
                return text.substr(0, source_.Pick(text.size() + 1));
            case 1:
                return std::string(100'000, '[') + text;
            default:
                if (!text.empty()) text[source_.Pick(text.size())] = static_cast<char>(source_.Pick(256));
                return text;
        }
    }

    fuzz::LineSource& source_;
    std::size_t nodes_ = 0;
    std::size_t target_ = 0;
    std::size_t seen_ = 0;
    bool removeMember_ = false;
};

// Starts the game on the copy and plays a little; a stop with a message is an answer too.
void StartAndPlay() {
    TempDir data;
    try {
        HeadlessGame game(data.path());
        game.RunToWorld();
        for (const char* line : {"seconds 1", "call GameManager.ShowPetPopup", "frames 5",
                                 "call GameManager.ButtonReturnHome", "seconds 2"}) {
            game.Run(line);
        }
    } catch (const std::exception& stop) {
        EXPECT_NE(std::string(stop.what()), "") << "a stop says why";
    }
}

TEST(DataFuzz, TheKeptDataCasesStartOrStopWithAMessage) {
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fuzz::RegressionDir())) {
        if (entry.path().extension() != ".data" || !entry.is_directory()) continue;
        ++kept;
        SCOPED_TRACE(entry.path().filename().string());
        AssetCopy assets;
        for (const auto& file : std::filesystem::recursive_directory_iterator(entry.path())) {
            if (!file.is_regular_file()) continue;
            std::filesystem::copy_file(
                file.path(), assets.File(std::filesystem::relative(file.path(), entry.path()).string()),
                std::filesystem::copy_options::overwrite_existing);
        }
        StartAndPlay();
    }
    EXPECT_GT(kept, 0) << "no kept cases under " << fuzz::RegressionDir();
}

TEST(DataFuzz, MutatedDataFilesStartOrStopWithAMessageAndNeverCrash) {
    const std::uint64_t seed = fuzz::Seed();
    const std::filesystem::path record = fuzz::OutDir() / "running-case.data";
    std::printf("fuzz: seed %llu; each mutated file is written below %s before the game starts\n",
                static_cast<unsigned long long>(seed), record.c_str());
    fuzz::LineSource source(seed);
    Mutator mutator(source);
    fuzz::Budget budget;
    int cases = 0;
    while (budget.Left() || cases == 0) {
        AssetCopy assets;
        const std::string& target = source.Pick(Targets());
        const std::string mutated = mutator.Mutate(ReadText(assets.File(target)));
        std::filesystem::remove_all(record);
        WriteText(record / target, mutated);
        WriteText(assets.File(target), mutated);
        StartAndPlay();
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "keep " << record << " as tests/fuzz/regressions/NAME.data";
            return;
        }
        ++cases;
    }
    std::printf("fuzz: %d mutated files\n", cases);
}

}  // namespace
