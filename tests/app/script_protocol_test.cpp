// The headless runner's commands: answers, errors that never end a run, and reproducible runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

TEST(ScriptProtocol, BadCommandsAnswerAnErrorAndTheRunGoesOn) {
    TempDir dir;
    HeadlessGame game(dir.path());
    // The list mixes the ways a command can fail: an unknown verb, a missing or unreadable
    // argument, a negative count, an unknown type, operation or key, a path that leads nowhere,
    // and an hour past 23. A new command's failures can be added here, as long as they advance no
    // frame.
    const std::vector<std::string> bad = {"fly away",
                                          "frames -1",
                                          "frames many",
                                          "seconds",
                                          "pref get",
                                          "pref set int Gold ten",
                                          "pref set color X 1",
                                          "call Nobody.Does",
                                          "call GameManager.UpdateCheckpointInMap",
                                          "click Logo/Nowhere",
                                          "get Logo/#99",
                                          "inspect",
                                          "key down Q",
                                          "clock 25:00:00",
                                          "objects"};
    for (const auto& command : bad) {
        const engine::Json answer = game.Run(command);
        EXPECT_TRUE(answer.Has("error")) << command << " -> " << answer.Dump();
    }
    // Exactly 2, so none of the bad commands ran a frame before it failed.
    EXPECT_EQ(game.Run("frames 2").Get("frame").AsInt(), 2) << "still running";
    // A known operation with nothing to act on: the game has not been run to the world yet, so the
    // call is refused instead of reaching a missing object.
    EXPECT_EQ(game.Run("call GameManager.ButtonReturnHome").Get("error").AsString(), "no live GameManager");
}

TEST(ScriptProtocol, PrefsAreTypedAndReadBackAsWritten) {
    TempDir dir;
    HeadlessGame game(dir.path());
    // The whole text is compared, so the order of the keys and the unquoted number are part of the
    // answer's contract.
    EXPECT_EQ(game.Run("pref set int Gold 77").Dump(), R"({"key":"Gold","type":"int","value":77})");
    // 0.25 is exact in binary, so it survives storage as a float; 0.1 would come back slightly
    // different as a double.
    EXPECT_EQ(game.Run("pref set float SoundSlider 0.25").Get("value").AsDouble(), 0.25);
    EXPECT_EQ(game.Run("pref set text RateGame OK").Get("value").AsString(), "OK");
    EXPECT_EQ(game.Run("pref set text RateGame").Get("value").AsString(), "") << "the empty flag text";
    // A key never written answers null for type and value, which keeps it apart from the empty
    // text stored just above.
    EXPECT_EQ(game.Run("pref get Nothing").Dump(), R"({"key":"Nothing","type":null,"value":null})");
}

TEST(ScriptProtocol, TheSameSeedAndScriptGiveTheSameAnswers) {
    const std::vector<std::string> script = {"seconds 6.5",
                                             "scene",
                                             "pref get ListIDAnimalEnemyInArea0",
                                             "pref get Animal3HP",
                                             "pref get Animal17SPD",
                                             "inspect Gameplay/World/SpawnAreas/SpawnArea1/Group9/Point1",
                                             "get Gameplay/Player",
                                             "frames 30"};
    // Each run gets its own directory, so no preferences saved by an earlier run can leak in and
    // the seed is the one thing that differs.
    auto run = [&](std::uint64_t seed) {
        TempDir dir;
        HeadlessGame game(dir.path(), seed);
        std::vector<std::string> answers;
        answers.reserve(script.size());
        for (const auto& line : script) answers.push_back(game.Run(line).Dump());
        return answers;
    };
    const auto first = run(7);
    EXPECT_EQ(first, run(7));
    // Guards the check above: answers that ignored the seed would also be equal for two runs with
    // 7.
    EXPECT_NE(first, run(8)) << "another seed rolls another profile";
}

TEST(ScriptProtocol, GetAndObjectsNameObjectsByTheirPaths) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    const engine::Json spawn = game.Run("get Gameplay/World/SpawnAreas/SpawnArea1");
    EXPECT_TRUE(spawn.Get("active").AsBool());
    EXPECT_EQ(spawn.Get("children").Size(), 10u);
    // #n picks a child by its index from 0, and the answer spells out the real names: #0 is
    // SpawnArea1 and #4 below it is Group4.
    EXPECT_EQ(game.Run("get Gameplay/World/SpawnAreas/#0/#4").Get("path").AsString(),
              "Gameplay/World/SpawnAreas/SpawnArea1/Group4");
    const engine::Json points = game.Run("objects PointSpawnAnimal").Get("objects");
    // Stops before points[0] is read from an empty list.
    ASSERT_GT(points.Size(), 0u);
    EXPECT_EQ(points[0].Get("path").AsString(), "Gameplay/World/SpawnAreas/SpawnArea1/Group0/Point0")
        << "only the current area's points are live, in engine order";
}

}  // namespace
