// The real binary, started as a player or a bot would start it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "platform/json.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

struct RunResult {
    // Stays -1 when the program could not be started or did not exit normally; a real exit code
    // lies in 0 to 255, so the two cannot be confused.
    int exitCode = -1;
    // One entry for each complete output line that parses as JSON, in the order printed; other
    // lines are dropped.
    std::vector<engine::Json> answers;
};

// Writes the script to a file, runs the binary through the shell and gathers its answers until the
// output ends. The folder with the script lives until the function returns, which is after pclose
// has waited for the program.
RunResult RunBinary(const std::string& arguments, const std::string& script) {
    TempDir scratch;
    const auto scriptPath = scratch.path() / "script.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the binary reads it.
    std::ofstream(scriptPath) << script;
    // The shell splits `arguments` as it stands, so callers put quotes round their own paths.
    const std::string command = std::string(MONSTER_ISLES_BINARY) + " " + arguments + " --script '" +
                                scriptPath.string() + "' 2>/dev/null";
    RunResult result;
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) return result;
    char buffer[65536];
    std::string line;
    // fgets returns at most 65535 characters at a time, so a longer line comes in pieces: one of
    // 100000 characters takes two rounds. The pieces are joined and parsed only once the newline
    // has arrived.
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) {
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            if (auto json = engine::Json::Parse(line)) result.answers.push_back(*json);
            line.clear();
        }
    }
    // pclose waits for the end and returns a wait status, not the exit code itself, hence the two
    // macros.
    const int status = pclose(out);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(Binary, AHeadlessRunStartsTheWorldAndAnswersEveryCommand) {
    TempDir data;
    const RunResult r = RunBinary("--headless --seed 1 --data-dir '" + data.path().string() + "'",
                                  "scene\n# a comment\nseconds 6.5\nscene\npref get Gold\nquit\nscene\n");
    EXPECT_EQ(r.exitCode, 0);
    // The five are scene, seconds, scene, pref and quit, at indexes 0 to 4; the comment line gets
    // no answer, and the scene after quit is never run.
    ASSERT_EQ(r.answers.size(), 5u) << "nothing after quit";
    EXPECT_EQ(r.answers[0].Get("scenes").Dump(), R"(["Logo"])");
    EXPECT_EQ(r.answers[2].Get("scenes").Dump(), R"(["Gameplay","Area1"])");
    EXPECT_EQ(r.answers[3].Get("value").AsInt(), 1000);
}

TEST(Binary, AGarbageProfileDoesNotStopTheGameAndIsKeptAside) {
    TempDir data;
    const std::string garbage = "this is not a database, it is a note the cat typed\n";
    // Written under the name of the preference database before the first start, so the game meets
    // it as its profile.
    std::ofstream(data.path() / "prefs.sqlite", std::ios::binary) << garbage;
    const RunResult r =
        RunBinary("--headless --data-dir '" + data.path().string() + "'",
                  "seconds 6.5\nscene\npref get Gold\nget Gameplay/Canvas/NotificationText\nquit\n");
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.answers.size(), 5u);
    EXPECT_TRUE(r.answers[3].Get("active").AsBool()) << "the player is told";
    EXPECT_EQ(r.answers[1].Get("scenes").Dump(), R"(["Gameplay","Area1"])");
    EXPECT_EQ(r.answers[2].Get("value").AsInt(), 1000) << "a fresh profile";
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
        if (entry.path().filename().string().rfind("prefs.damaged", 0) != 0) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Gathered with |= so that one matching copy is enough, whichever order the folder is
        // listed in.
        kept |= bytes == garbage;
    }
    EXPECT_TRUE(kept) << "the damaged file is still there, byte for byte";
}

// The end of the script ends the run, and the game hears it: an ad that was ready is forgotten.
TEST(Binary, TheEndOfAScriptEndsTheRunAndARunNeverLeavesAnAdMarkedReady) {
    TempDir data;
    const RunResult r = RunBinary("--headless --data-dir '" + data.path().string() + "'",
                                  "seconds 6.5\nad load\npref get RequestRewardAds\n");
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.answers.size(), 3u);
    // The mark is set while the run lasts; without this check the empty value below could just
    // mean that no ad had ever been ready.
    EXPECT_EQ(r.answers[2].Get("value").AsString(), "OK");
    engine::Log log;
    log.SetEcho(false);
    // RunBinary has waited for the process to end, so this opens the store as the finished run
    // left it on disk.
    EXPECT_EQ(engine::PreferenceStore::Open(data.path(), log)->ReadText("RequestRewardAds"), "");
}

TEST(Binary, TheAdNetworkCanBeChosen) {
    struct Case {
        const char* args;
        const char* network;
    };
    for (const Case c : {Case{"", "scripted"}, Case{"--ads scripted", "scripted"},
                         Case{"--ads offline", "offline"}, Case{"--ads offline-failing", "offline"}}) {
        TempDir data;
        const RunResult r =
            RunBinary(std::string("--headless ") + c.args + " --data-dir '" + data.path().string() + "'",
                      "seconds 8\nad\npref get RequestRewardAds\nquit\n");
        ASSERT_EQ(r.answers.size(), 4u) << c.args;
        EXPECT_EQ(r.answers[1].Get("network").AsString(), c.network) << c.args;
        // The script never gives the command to load an ad, so an "OK" after eight seconds means
        // the network loaded one unasked; that is expected of plain offline alone.
        const bool loadsByItself = std::string(c.args) == "--ads offline";
        EXPECT_EQ(r.answers[2].Get("value").AsString(), loadsByItself ? "OK" : "") << c.args;
    }
}

TEST(Binary, BadArgumentsAreRefusedWithAReason) {
    for (const char* args :
         {"--seed banana", "--frame-time 0", "--wings", "--data-dir", "--ads banana", "--ads"}) {
        // RunBinary adds --script after these, so the --data-dir and --ads that end without a
        // value are followed directly by another option.
        const RunResult r = RunBinary(std::string("--headless ") + args, "quit\n");
        EXPECT_EQ(r.exitCode, 2) << args;
        // No answer, not even to the quit in the script: the arguments are refused before any
        // command is run.
        EXPECT_TRUE(r.answers.empty());
    }
}

}  // namespace
