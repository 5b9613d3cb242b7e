// The fixed table of store links: only plain https addresses get in, a bad entry fails the whole
// table naming the file and the entry, and opening goes by id only, to the opener or else the log.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/store_links.h"

namespace {

// Loads tables of store links from JSON text and checks which ones are taken, what error a refused
// one leaves, and what opening an id then does. Parse and TableWith make the input, and
// StoreLinkTable::FromJson gives back either a table or nothing plus an error text. The fixture
// hands a good table to an engine as a service, and OpenStoreLink finds it there, looks the id up
// and passes the address on. The engine's services and log are the shared state, so each test sets
// its opener before it opens a link.
engine::Json Parse(const std::string& text) {
    auto json = engine::Json::Parse(text);
    EXPECT_TRUE(json.has_value()) << text;
    return json ? *json : engine::Json();
}

// A table of one good entry and then `entry`.
std::string TableWith(const std::string& entry) {
    // The text of entry is pasted in as it stands, so it may be any JSON value and not just an
    // object. It lands at index 1 of the array, behind "game" at index 0.
    return R"({"links": [{"id": "game", "address": "https://monster-isles.example/store"}, )" + entry + "]}";
}

TEST(StoreLinkTable, ReadsEveryEntryByItsId) {
    std::string error;
    const auto table = engine::StoreLinkTable::FromJson(
        Parse(TableWith(
            R"({"id": "more0", "address": "https://monster-isles.example/games/reef-racers?from=app"})")),
        "store_links.json", &error);
    // The assertion ends the test here when loading failed, because the lines below dereference
    // the table.
    ASSERT_TRUE(table.has_value()) << error;
    EXPECT_EQ(table->size(), 2u);
    ASSERT_NE(table->Find("more0"), nullptr);
    // The query part after the question mark has to survive loading unchanged.
    EXPECT_EQ(*table->Find("more0"), "https://monster-isles.example/games/reef-racers?from=app");
    EXPECT_EQ(table->Find("more1"), nullptr);
}

struct BadEntry {
    const char* entry;
    const char* why;  // a piece of the error
};

class StoreLinkTableRefuses : public ::testing::TestWithParam<BadEntry> {};

// Runs once for each BadEntry in the list below, so every bad entry passes or fails on its own.
TEST_P(StoreLinkTableRefuses, ABadEntryNamingTheFileAndTheEntry) {
    const BadEntry c = GetParam();
    std::string error;
    const auto table =
        engine::StoreLinkTable::FromJson(Parse(TableWith(c.entry)), "store_links.json", &error);
    EXPECT_FALSE(table.has_value());
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the error begins with the file name and entry. Entries count from zero, which makes the
    // second one "entry 1".
    EXPECT_EQ(error.rfind("store_links.json: entry 1", 0), 0u) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
}

// In these raw strings a backslash reaches the JSON parser, so the address with \" holds a real
// quote and the one with \n a real line break. The entry with id "game" is well formed by itself
// and fails only because TableWith has already put a "game" in front of it.
INSTANTIATE_TEST_SUITE_P(
    Entries, StoreLinkTableRefuses,
    ::testing::Values(
        BadEntry{R"({"id": "more0", "address": "http://monster-isles.example/games/a"})",
                 "not a plain https"},
        BadEntry{R"({"id": "more0", "address": "HTTPS://monster-isles.example/a"})", "not a plain https"},
        BadEntry{R"({"id": "more0", "address": "file:///etc/passwd"})", "not a plain https"},
        BadEntry{R"({"id": "more0", "address": "javascript:void"})", "not a plain https"},
        BadEntry{R"({"id": "more0", "address": "https://"})", "not a plain https"},
        BadEntry{R"({"id": "more0", "address": "https://.example/a"})", "not a plain https"},
        BadEntry{R"({"id": "more0", "address": "https://user@monster-isles.example/"})", "not a plain https"},
        BadEntry{R"({"id": "more0", "address": "https://monster-isles.example/a b"})", "not a plain https"},
        BadEntry{R"({"id": "more0", "address": "https://monster-isles.example/a\"; rm -rf ~"})",
                 "not a plain https"},
        BadEntry{R"({"id": "more0", "address": "https://monster-isles.example/a\nb"})", "not a plain https"},
        BadEntry{R"({"id": "more0", "address": 7})", "\"address\" is not a text"},
        BadEntry{R"({"address": "https://monster-isles.example/a"})", "\"id\" is not a text"},
        BadEntry{R"({"id": "game", "address": "https://monster-isles.example/b"})", "there twice"},
        BadEntry{R"({"id": "more0", "address": "https://monster-isles.example/a", "title": "x"})",
                 "unknown member \"title\""},
        BadEntry{R"("https://monster-isles.example/a")", "not an object"}));

TEST(StoreLinkTable, RefusesAFileThatIsNotATable) {
    std::string error;
    EXPECT_FALSE(engine::StoreLinkTable::FromJson(Parse(R"({"link": []})"), "links.json", &error));
    // Faults outside the entries name the file alone. The whole text is compared, and error is
    // reused for the next call, so FromJson has to replace an old message and not add to it.
    EXPECT_EQ(error, "links.json: unknown member \"link\"");
    EXPECT_FALSE(engine::StoreLinkTable::FromJson(Parse(R"({"links": {}})"), "links.json", &error));
    EXPECT_EQ(error, "links.json: \"links\" is not an array");
}

// Gives each test a new engine that holds a table with the ids "game" and "more0" but no opener. A
// test that wants one sets it itself.
class OpeningStoreLinks : public ::testing::Test {
protected:
    OpeningStoreLinks() {
        e.log().SetEcho(false);
        std::string error;
        auto table = engine::StoreLinkTable::FromJson(
            Parse(TableWith(R"({"id": "more0", "address": "https://monster-isles.example/games/a"})")),
            "store_links.json", &error);
        e.SetService(std::make_shared<engine::StoreLinkTable>(std::move(*table)));
    }
    // True when the piece occurs anywhere in a kept log message, so the tests don't depend on the
    // rest of the wording.
    bool Logged(const std::string& piece) {
        for (const std::string& line : e.log().Messages()) {
            if (line.find(piece) != std::string::npos) return true;
        }
        return false;
    }
    engine::Engine e;
};

TEST_F(OpeningStoreLinks, AnEntryOpensThroughTheOpener) {
    auto opener = std::make_shared<engine::RecordingLinkOpener>();
    // The service is set under the LinkOpener interface, while the test keeps its own pointer to
    // the recording type in order to read what was opened.
    e.SetService<engine::LinkOpener>(opener);
    EXPECT_TRUE(engine::OpenStoreLink(e, "more0"));
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0], "https://monster-isles.example/games/a");
}

TEST_F(OpeningStoreLinks, WithoutAnOpenerTheAddressGoesToTheLog) {
    // Writing the address to the log counts as success, so the result is true here too.
    EXPECT_TRUE(engine::OpenStoreLink(e, "game"));
    EXPECT_TRUE(Logged("https://monster-isles.example/store"));
}

TEST_F(OpeningStoreLinks, AnIdOutsideTheTableOpensNothingAndIsLogged) {
    auto opener = std::make_shared<engine::RecordingLinkOpener>();
    e.SetService<engine::LinkOpener>(opener);
    EXPECT_FALSE(engine::OpenStoreLink(e, "more1"));
    // This very address is in the table under "more0", yet it is refused, since the lookup
    // compares ids and not addresses.
    EXPECT_FALSE(engine::OpenStoreLink(e, "https://monster-isles.example/games/a"))
        << "an address is not an id";
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_TRUE(Logged("no store link \"more1\""));
}

TEST(OpeningStoreLinksWithoutATable, OpensNothing) {
    engine::Engine e;
    e.log().SetEcho(false);
    auto opener = std::make_shared<engine::RecordingLinkOpener>();
    e.SetService<engine::LinkOpener>(opener);
    // The fixture's table would know "game". Here no table was set, so the call must fail although
    // an opener is ready.
    EXPECT_FALSE(engine::OpenStoreLink(e, "game"));
    EXPECT_TRUE(opener->opened.empty());
}

}  // namespace
