// The game playing itself: a shortened autoplay from a fresh profile (the first island to its boat,
// or fewer game minutes in a sanitizer build) must keep moving, log no error and keep every
// invariant; the same seed plays the same game; the report is written; and the watch does see a
// broken invariant.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "app/autoplay_game.h"
#include "app/autoplay_watch.h"
#include "app/game_session.h"
#include "app/options.h"
#include "app/script_protocol.h"
#include "battle/animal.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/preference_store.h"
#include "platform/render/image_file.h"
#include "support/headless_game.h"
#include "support/temp_dir.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

#if defined(__SANITIZE_ADDRESS__)
// GCC defines this macro when it compiles with -fsanitize=address; the tests below then play
// shorter budgets and drop the expectations that need a finished island.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The real game headless, played by the autoplay player as `--headless --autoplay` plays it.
struct AutoplayRun {
    // The whole game is played inside the constructor: Play returns before it ends, so a test that
    // has an AutoplayRun only reads results from it.
    AutoplayRun(const std::filesystem::path& dir, std::uint64_t seed, app::AutoplaySettings settings) {
        app::Options options;
        options.headless = true;
        options.autoplay = true;
        options.dataDir = dir;
        options.seed = seed;
        options.seedGiven = true;
        session = app::StartGameSession(options);
        session.engine->log().SetEcho(false);
        protocol = std::make_unique<app::ScriptProtocol>(*session.engine, options.frameTime, session.clock);
        game = std::make_unique<app::AutoplayGame>(*session.engine, *protocol, settings);
        game->Play(options.frameTime);
    }

    // A multiset keeps repeats, so count() gives how many milestones of a kind there were, which
    // the check for four medals relies on; a plain set would stop at one.
    std::multiset<std::string> Kinds() const {
        std::multiset<std::string> kinds;
        for (const app::Milestone& m : game->journal().milestones()) kinds.insert(m.kind);
        return kinds;
    }

    // Members are destroyed from the last to the first, so the game goes before the protocol, and
    // both before the session whose engine they were built on. Keep the session declared first.
    app::GameSession session;
    std::unique_ptr<app::ScriptProtocol> protocol;
    std::unique_ptr<app::AutoplayGame> game;
};

TEST(Autoplay, AFreshProfileIsPlayedThroughTheFirstIslandWithoutGettingStuckOrBreakingAnInvariant) {
    TempDir dir;
    app::AutoplaySettings settings;
    settings.stopAtIsland = 2;
    // Ten game minutes without a milestone is stuck; a sanitizer build plays a shorter stretch.
    settings.stuckSeconds = 600;
    // 5400 seconds are ninety game minutes. The sanitizer budget of 420 is below the 600 of
    // stuckSeconds, so it is used up before ten minutes without a milestone could pass.
    settings.budgetSeconds = kSanitized ? 420 : 5400;
    AutoplayRun run(dir.path() / "data", 1, settings);
    const app::AutoplayGame& game = *run.game;

    // rfind with position 0 only matches at the very start, so this is a test for the prefix
    // "stuck"; npos means the run ended for another reason.
    EXPECT_EQ(game.end().rfind("stuck", 0), std::string::npos) << game.end();
    for (const auto& breach : game.watch().breaches()) ADD_FAILURE() << breach;
    const auto kinds = run.Kinds();
    EXPECT_GT(kinds.count("catch"), 0U) << "the offered monsters are caught";
    EXPECT_GT(kinds.count("level"), 0U) << "the team fights and grows";
    // Seven game minutes are not expected to finish the island, so the end reason, the medals and
    // the bridge are checked only after the full budget.
    if (!kSanitized) {
        EXPECT_EQ(game.end(), "reached island 2");
        EXPECT_EQ(kinds.count("medal"), 4U) << "the island's four trainers";
        EXPECT_GT(kinds.count("bridge"), 0U);
        // The two numbers differ by one: the end reason speaks of island 2 while the journal's
        // highest island is 1.
        EXPECT_EQ(game.journal().highestIsland(), 1);
    }

    // The balance report: the record as JSON and the picture.
    ASSERT_TRUE(game.WriteReport(dir.path() / "report"));
    std::ifstream in(dir.path() / "report" / "autoplay.json");
    // The stream iterators copy every character, white space included. The extra parentheses round
    // the first argument keep the line from being read as the declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto report = engine::Json::Parse(text);
    // An ASSERT, as the lines below dereference the optional.
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->Get("milestones").Size(), game.journal().milestones().size());
    EXPECT_GT(report->Get("samples").Size(), 0U);
    EXPECT_EQ(report->Get("breaches").Size(), 0U);
    const engine::RgbImage picture = engine::ReadPng((dir.path() / "report" / "balance.png").string());
    ASSERT_GT(picture.width, 0);
    std::set<std::uint32_t> colours;
    // The step of 291 bytes is a multiple of three, so i is always at the first byte of a pixel
    // and every 97th pixel is sampled. The test on i + 2 keeps the last sample's three bytes
    // inside the buffer.
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += std::size_t{3} * 97) {
        colours.insert(picture.rgb[i] << 16 | picture.rgb[i + 1] << 8 | picture.rgb[i + 2]);
    }
    EXPECT_GT(colours.size(), 4U) << "plots and text, not a blank picture";
}

TEST(Autoplay, TheSameSeedPlaysTheSameGame) {
    app::AutoplaySettings settings;
    settings.budgetSeconds = kSanitized ? 60 : 240;
    TempDir first;
    TempDir second;
    // Each run has a folder of its own, so the second cannot go on from the profile the first one
    // saved. The first run's engine is still alive while the second plays, so state shared between
    // engines could also show up here as a difference.
    AutoplayRun a(first.path(), 7, settings);
    AutoplayRun b(second.path(), 7, settings);
    const auto& ma = a.game->journal().milestones();
    const auto& mb = b.game->journal().milestones();
    // Two empty journals would be equal too, and the test would pass without having compared
    // anything.
    ASSERT_FALSE(ma.empty());
    // The loop indexes both lists by the first one's size, so a difference in length has to stop
    // the test here.
    ASSERT_EQ(ma.size(), mb.size());
    for (std::size_t i = 0; i < ma.size(); ++i) {
        EXPECT_EQ(ma[i].kind + " " + ma[i].what, mb[i].kind + " " + mb[i].what) << i;
        EXPECT_DOUBLE_EQ(ma[i].time, mb[i].time) << i;
    }
}

// Each broken invariant is named by the watch, once.
struct BrokenCase {
    // Used as the last part of the test's name, so it must be unique in the table and hold only
    // characters googletest accepts there: no spaces or dashes.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; all they need
    // comes through the game they are given.
    void (*breakIt)(HeadlessGame&);
    // A piece of the breach text, not the whole of it: the test searches for it.
    const char* named;
};

const BrokenCase kBroken[] = {
    {"GoldBelowZero", [](HeadlessGame& g) { g.engine().prefs().WriteInt("Gold", -5); }, "gold below 0"},
    {"GemsBelowZero", [](HeadlessGame& g) { g.engine().prefs().WriteInt("Gem", -1); }, "gems below 0"},
    {"MoreHitPointsThanTheTotal",
     [](HeadlessGame& g) {
         // front() needs at least one animal in the world, which is why the case is applied only
         // after RunToWorld.
         game::Animal* a = g.engine().FindObjectsOfType<game::Animal>().front();
         a->hp = a->maxHP + 1;
     },
     "more hit points than its total"},
    {"AnErrorInTheLog", [](HeadlessGame& g) { g.engine().log().Error("something went wrong"); },
     "the game logged an error: something went wrong"},
};

class AutoplayWatchSees : public ::testing::TestWithParam<BrokenCase> {};

// The first look proves the world starts without a breach, so what is found later comes from the
// case. The invariant stays broken over two further looks, and a count of exactly one shows that
// it is not reported again.
TEST_P(AutoplayWatchSees, ABrokenInvariant) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    app::AutoplayWatch watch(game.engine());
    watch.Look(0);
    // The streamed front() is evaluated only when the assertion fails, that is, when the list has
    // an entry.
    ASSERT_TRUE(watch.breaches().empty()) << watch.breaches().front();
    GetParam().breakIt(game);
    watch.Look(1);
    watch.Look(2);
    ASSERT_EQ(watch.breaches().size(), 1U);
    EXPECT_NE(watch.breaches().front().find(GetParam().named), std::string::npos) << watch.breaches().front();
}

INSTANTIATE_TEST_SUITE_P(Autoplay, AutoplayWatchSees, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& c) {
                             return std::string(c.param.name);
                         });

// A behaviour that does nothing, made over and over as a leak would.
class Leak : public engine::BehaviourOf<Leak> {
public:
    static constexpr const char* kTypeName = "Leak";
};

TEST(AutoplayWatch, SeesTheLiveBehavioursGrowWithoutBound) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    app::AutoplayWatch watch(game.engine());
    for (int s = 0; s <= 12; ++s) watch.Look(s);  // the world settles
    ASSERT_TRUE(watch.breaches().empty());
    // Counted after the thirteen looks at 0 to 12, so the bound is worked out from the same world
    // the watch has been looking at.
    const std::size_t settled = game.engine().behaviourCount();
    const auto bound =
        static_cast<std::size_t>(app::AutoplayWatch::kGrowthFactor * static_cast<double>(settled)) +
        app::AutoplayWatch::kGrowthMargin;
    // The cast above drops the fraction, so the loop runs until the count is strictly over the
    // bound: one more than the whole number is also over the unrounded figure. No frame is run
    // here, so the loop ends only because a new component is counted at once.
    while (game.engine().behaviourCount() <= bound) {
        game.engine().CreateObject("Leak").AddComponent<Leak>();
    }
    // The time goes on from the last look at 12, and this single look must be enough to report the
    // growth.
    watch.Look(13);
    ASSERT_EQ(watch.breaches().size(), 1U);
    EXPECT_NE(watch.breaches().front().find("live behaviours grew"), std::string::npos);
}

struct OptionCase {
    std::vector<std::string> args;
    bool ok;
};

class AutoplayOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(AutoplayOptions, AreParsedOrRefusedWithAReason) {
    std::string error;
    // The error is printed when the outcome is not the expected one, so a case refused by mistake
    // shows its reason.
    const auto options = app::ParseOptions(GetParam().args, &error);
    EXPECT_EQ(options.has_value(), GetParam().ok) << error;
    // A refusal without a text would leave the user guessing, so a refused case must also fill in
    // the error.
    if (!GetParam().ok) {
        EXPECT_FALSE(error.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Autoplay, AutoplayOptions,
    ::testing::Values(OptionCase{{"--headless", "--autoplay"}, true},
                      OptionCase{{"--headless", "--autoplay", "--seed", "2", "--report", "/tmp/r"}, true},
                      OptionCase{{"--autoplay", "--autoplay-seconds", "60"}, true},
                      OptionCase{{"--headless", "--report", "/tmp/r"}, false},
                      OptionCase{{"--autoplay", "--autoplay-seconds", "-1"}, false},
                      OptionCase{{"--autoplay", "--report"}, false},
                      OptionCase{{"--autoplay", "--script", "x.txt"}, false}));

}  // namespace
