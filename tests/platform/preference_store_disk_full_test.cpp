// Writes on a full disk are not taken for saved: the store says it is failing, keeps the values,
// and saves them once there is room again, at the latest when the game closes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/log.h"
#include "platform/preference_store.h"
#include "support/small_disk.h"

namespace engine {
namespace {

using testing_support::SmallDisk;

std::string Key(int i) {
    return "Animal" + std::to_string(i) + "Exp";
}

TEST(PreferenceStoreDiskFull, KeepsWhatCouldNotBeSavedAndSavesItOnceThereIsRoom) {
    SmallDisk disk(2 << 20);
    if (!disk.Mounted()) GTEST_SKIP() << "a tmpfs can only be mounted as root";
    Log log;
    log.SetEcho(false);
    {
        const auto store = PreferenceStore::Open(disk.path(), log);
        for (int i = 0; i < 100; ++i) store->WriteInt(Key(i), i);
        store->Checkpoint();  // the log is empty again: the next write needs new room
        EXPECT_FALSE(store->Saving().failing);

        disk.Fill();
        for (int i = 0; i < 100; ++i) store->WriteInt(Key(i), 1000 + i);
        store->WriteText("FirstTimeDatabse", "OK");
        const PreferenceStore::SaveStatus full = store->Saving();
        EXPECT_TRUE(full.failing);
        EXPECT_TRUE(full.diskFull);
        EXPECT_GT(full.unsaved, 0u);
        // The game goes on with the values it was given.
        EXPECT_EQ(store->ReadInt(Key(99)), 1099);
        EXPECT_EQ(store->ReadText("FirstTimeDatabse"), "OK");
        // Trying again on a disk that is still full changes nothing.
        store->Checkpoint();
        EXPECT_TRUE(store->Saving().failing);

        disk.Free();
        store->WriteInt("Gold", 5);  // a write that goes through takes the others along
        EXPECT_FALSE(store->Saving().failing);
        EXPECT_EQ(store->Saving().unsaved, 0u);

        disk.Fill();
        store->WriteInt("Gems", 9);
        EXPECT_TRUE(store->Saving().failing);
        disk.Free();
        // Closing the game saves it.
    }
    const auto reopened = PreferenceStore::Open(disk.path(), log);
    EXPECT_FALSE(reopened->Report().recovered);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(reopened->ReadInt(Key(i)), 1000 + i) << Key(i);
    EXPECT_EQ(reopened->ReadText("FirstTimeDatabse"), "OK");
    EXPECT_EQ(reopened->ReadInt("Gold"), 5);
    EXPECT_EQ(reopened->ReadInt("Gems"), 9);
}

// A batch (the first-run records) that cannot be committed leaves every key of it unsaved rather
// than lost.
TEST(PreferenceStoreDiskFull, ABatchThatCannotBeCommittedIsSavedLater) {
    SmallDisk disk(2 << 20);
    if (!disk.Mounted()) GTEST_SKIP() << "a tmpfs can only be mounted as root";
    Log log;
    log.SetEcho(false);
    {
        const auto store = PreferenceStore::Open(disk.path(), log);
        store->WriteInt("Gold", 1);
        store->Checkpoint();
        disk.Fill();
        store->BeginBatch();
        for (int i = 0; i < 1800; ++i) store->WriteInt(Key(i), i);
        store->EndBatch();
        EXPECT_TRUE(store->Saving().failing);
        EXPECT_EQ(store->Saving().unsaved, 1800u);
        disk.Free();
    }
    const auto reopened = PreferenceStore::Open(disk.path(), log);
    EXPECT_EQ(reopened->Size(), 1801u);
    EXPECT_EQ(reopened->ReadInt(Key(1799)), 1799);
}

}  // namespace
}  // namespace engine
