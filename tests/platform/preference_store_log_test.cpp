// The store's write-ahead log: after a burst of writes the helper thread folds it into the main file
// and starts it over while the game does not write, and under writes that never pause it closes in
// on the end of the log and starts it over all the same, so the log file is reused rather than
// growing, and nothing written is lost on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/log.h"
#include "platform/preference_store.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::PreferenceStore;
using testing_support::TempDir;

// The helper folds the log once it holds this many pages (4 KiB each); a burst writes more.
constexpr int kFoldPages = 1024;
constexpr int kBurst = 1500;
// A page in the log, with the header of its frame.
constexpr std::uintmax_t kFrameBytes = 24 + 4096;

std::string BurstKey(int i) {
    return "Animal" + std::to_string(i) + "Exp";
}

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The frames of the log's current run: those after its 32-byte header that carry the header's
// salts. A log started over keeps the old frames behind the new ones, under the old salts.
int CurrentFrames(const fs::path& wal) {
    std::ifstream in(wal, std::ios::binary);
    std::string header(32, '\0');
    if (!in.read(header.data(), static_cast<std::streamsize>(header.size()))) return 0;
    const std::size_t pageSize = BigEndian(header, 8);
    std::string frame(24 + pageSize, '\0');
    int frames = 0;
    while (in.read(frame.data(), static_cast<std::streamsize>(frame.size())) &&
           frame.compare(8, 8, header, 16, 8) == 0) {
        ++frames;
    }
    return frames;
}

// The salts of the log's header, which change each time the log starts over; empty without a log.
std::string HeaderSalts(const fs::path& wal) {
    std::ifstream in(wal, std::ios::binary);
    std::string header(32, '\0');
    if (!in.read(header.data(), static_cast<std::streamsize>(header.size()))) return {};
    return header.substr(16, 8);
}

std::uintmax_t SizeOrZero(const fs::path& file) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

// Waits for the helper thread, which works in the background; false after ten seconds without it.
bool Eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

class PreferenceStoreLog : public ::testing::Test {
protected:
    PreferenceStoreLog() { log.SetEcho(false); }

    fs::path Wal() const { return dir.path() / "prefs.sqlite-wal"; }

    TempDir dir;
    Log log;
};

TEST_F(PreferenceStoreLog, StartsOverInThePauseAfterEachBurstAndReusesItsFile) {
    constexpr int kRounds = 4;
    std::uintmax_t firstRound = 0;
    {
        const auto store = PreferenceStore::Open(dir.path(), log);
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            for (int i = 0; i < kBurst; ++i) store->WriteInt(BurstKey(i), round * kBurst + i);
            // The log is asked to be folded only once it holds enough pages.
            if (round == 0) {
                firstRound = SizeOrZero(Wal());
                EXPECT_GE(firstRound, 32 + kFoldPages * kFrameBytes);
            }
            // The game pauses; the helper folds the log and starts it over.
            ASSERT_TRUE(Eventually([&] { return CurrentFrames(Wal()) < kFoldPages; }))
                << "the log still holds " << CurrentFrames(Wal()) << " frames";
        }
        // Every round after the first (which also filled the key index) wrote the log over from its
        // beginning: without that the file would hold all three rounds behind the first.
        EXPECT_LT(SizeOrZero(Wal()), firstRound + kBurst * kFrameBytes);
    }
    // Nothing was lost to the folds and start-overs.
    const auto reopened = PreferenceStore::Open(dir.path(), log);
    EXPECT_FALSE(reopened->Report().recovered);
    for (int i = 0; i < kBurst; ++i) ASSERT_EQ(reopened->ReadInt(BurstKey(i)), (kRounds - 1) * kBurst + i);
}

// The writes that never pause: one key after another, or, with `batchEvery`, every so many of them
// in one batch (the helper must not hold the writes in the middle of one).
void StartsOverUnderWritesThatNeverPause(const fs::path& at, Log& log, int batchEvery) {
    // The writer folds the whole log itself, a long stall, once it holds this many pages.
    constexpr int kWriterFoldPages = 8192;
    constexpr std::uintmax_t kWriterFoldBytes = 32 + kWriterFoldPages * kFrameBytes;
    constexpr int kKeys = 400;
    // One or two pages a write: well over twice what the writer's fold would let the log hold.
    constexpr int kWrites = 16000;
    constexpr int kLookEvery = 100;
    constexpr int kBatch = 50;
    const fs::path wal = at / "prefs.sqlite-wal";
    int startsOver = 0;
    std::uintmax_t largestBeforeFirst = 0;
    {
        const auto store = PreferenceStore::Open(at, log);
        std::string salts = HeaderSalts(wal);
        for (int i = 0; i < kWrites; ++i) {
            const bool batch = batchEvery > 0 && i % batchEvery == 0;
            if (batch) store->BeginBatch();
            store->WriteInt(BurstKey(i % kKeys), i);
            if (batch) {
                for (int more = 1; more < kBatch; ++more)
                    store->WriteInt(BurstKey((i + more) % kKeys), i + more);
                i += kBatch - 1;
                store->EndBatch();
            }
            if (i % kLookEvery != 0) continue;
            const std::string now = HeaderSalts(wal);
            if (startsOver == 0) largestBeforeFirst = SizeOrZero(wal);
            if (now != salts && !salts.empty()) ++startsOver;
            salts = now;
        }
        EXPECT_GE(startsOver, 2) << "the log started over " << startsOver << " times";
        // The log file keeps its length when it starts over, so it shows the longest the log grew.
        EXPECT_LT(largestBeforeFirst, kWriterFoldBytes);
        EXPECT_LT(SizeOrZero(wal), kWriterFoldBytes);
    }
    const auto reopened = PreferenceStore::Open(at, log);
    EXPECT_FALSE(reopened->Report().recovered);
    for (int key = 0; key < kKeys; ++key) {
        const int last = kWrites - kKeys + key;
        ASSERT_EQ(reopened->ReadInt(BurstKey(last % kKeys)), last);
    }
}

TEST_F(PreferenceStoreLog, StartsOverUnderWritesThatNeverPauseLongBeforeTheWriterFoldsItAndLosesNothing) {
    StartsOverUnderWritesThatNeverPause(dir.path(), log, 0);
}

TEST_F(PreferenceStoreLog, StartsOverUnderWritesThatNeverPauseWithBatchesAmongThemAndLosesNothing) {
    StartsOverUnderWritesThatNeverPause(dir.path(), log, 1000);
}

}  // namespace
