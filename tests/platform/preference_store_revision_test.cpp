// The store's revision: it moves on with every write that changes what is stored, and stays for a
// write of the value a key already holds, in memory and in the file store alike.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "platform/log.h"
#include "platform/preference_store.h"
#include "support/temp_dir.h"

namespace {

using engine::PreferenceStore;

void CheckRevisions(PreferenceStore& store) {
    struct Case {
        const char* what;
        std::function<void(PreferenceStore&)> write;
        bool changes;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In order: each write finds the store as the writes above it left it.
    const Case cases[] = {
        {"a new int key", [](PreferenceStore& s) { s.WriteInt("Gold", 10); }, true},
        {"the same int again", [](PreferenceStore& s) { s.WriteInt("Gold", 10); }, false},
        {"another int", [](PreferenceStore& s) { s.WriteInt("Gold", 11); }, true},
        {"the key as a text", [](PreferenceStore& s) { s.WriteText("Gold", "11"); }, true},
        {"the same text again", [](PreferenceStore& s) { s.WriteText("Gold", "11"); }, false},
        {"a flag switched on", [](PreferenceStore& s) { s.WriteText("Flag", "OK"); }, true},
        {"a float zero", [](PreferenceStore& s) { s.WriteFloat("Volume", 0.0f); }, true},
        {"a negative zero", [](PreferenceStore& s) { s.WriteFloat("Volume", -0.0f); }, true},
        {"a NaN", [nan](PreferenceStore& s) { s.WriteFloat("Volume", nan); }, true},
        {"the NaN again", [nan](PreferenceStore& s) { s.WriteFloat("Volume", nan); }, false},
        {"a read", [](PreferenceStore& s) { (void)s.ReadText("Flag"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::uint64_t> before = store.Revision();
        ASSERT_TRUE(before.has_value());
        c.write(store);
        EXPECT_EQ(store.Revision() != before, c.changes);
    }
}

TEST(PreferenceStoreRevision, MovesOnWithEveryChangedValueAndStaysForTheSameValueInMemory) {
    const std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
    CheckRevisions(*store);
}

TEST(PreferenceStoreRevision, MovesOnWithEveryChangedValueAndStaysForTheSameValueInTheFileStore) {
    testing_support::TempDir dir;
    engine::Log log;
    log.SetEcho(false);
    const std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(dir.path(), log);
    CheckRevisions(*store);
}

}  // namespace
