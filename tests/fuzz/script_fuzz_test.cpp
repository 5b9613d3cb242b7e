// Random and mutated script lines against the real game headless: whatever a tester types, the
// runner answers one line of JSON and the game goes on. A crash, a sanitizer report or a hang fails
// the run, and the record of the running case (written before each line) is the script to keep.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

// Runs the lines in a fresh game, each written to `record` before it runs; every answer must be
// one line of JSON, and the game must still answer afterwards.
void Play(const std::vector<std::string>& lines, const std::filesystem::path& record, std::uint64_t seed) {
    TempDir data;
    HeadlessGame game(data.path(), seed);
    std::ofstream out(record, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) {
        out << line << '\n' << std::flush;
        std::string answer;
        bool goesOn = true;
        EXPECT_NO_THROW(goesOn = game.Execute(line, &answer)) << line;
        if (!answer.empty()) {
            EXPECT_TRUE(engine::Json::Parse(answer).has_value()) << line << " -> " << answer;
            EXPECT_EQ(answer.find('\n'), std::string::npos) << line;
        }
        if (!goesOn) return;
    }
    EXPECT_FALSE(game.Run("frames 1").Has("error"));
}

TEST(ScriptFuzz, TheKeptCasesStillPlay) {
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fuzz::RegressionDir())) {
        if (entry.path().extension() != ".script") continue;
        ++kept;
        SCOPED_TRACE(entry.path().filename().string());
        Play(fuzz::ReadLines(entry.path()), fuzz::OutDir() / "kept-case.script", 1);
    }
    EXPECT_GT(kept, 0) << "no kept cases under " << fuzz::RegressionDir();
}

TEST(ScriptFuzz, RandomAndMutatedLinesNeverCrashHangOrAnswerBadJson) {
    const std::uint64_t seed = fuzz::Seed();
    const std::filesystem::path record = fuzz::OutDir() / "running-case.script";
    std::printf("fuzz: seed %llu; each case is written to %s before it runs\n",
                static_cast<unsigned long long>(seed), record.c_str());
    fuzz::LineSource source(seed);
    fuzz::Budget budget;
    int cases = 0;
    std::size_t lines = 0;
    while (budget.Left() || cases == 0) {
        // Each case starts in the world, so that the lines reach the open world's objects.
        std::vector<std::string> script{"seconds 7"};
        const std::size_t length = 20 + source.Pick(60);
        for (std::size_t i = 0; i < length; ++i) script.push_back(source.Next());
        Play(script, record, seed + static_cast<std::uint64_t>(cases));
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "keep " << record << " as tests/fuzz/regressions/NAME.script";
            return;
        }
        ++cases;
        lines += script.size();
    }
    std::printf("fuzz: %d cases, %zu lines\n", cases, lines);
}

}  // namespace
