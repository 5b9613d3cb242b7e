// The preference store keeps the player's whole profile: typed values read back exactly, survive
// reopening and a killed game, and a damaged file is kept aside untouched while play goes on.
#include "platform/preference_store.h"

#include <gtest/gtest.h>
#include <signal.h>    // Required for: kill
#include <sys/time.h>  // Required for: setitimer
#include <sys/wait.h>  // Required for: waitpid
#include <unistd.h>    // Required for: fork, pipe

#include <algorithm>
#include <bit>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Type = PreferenceStore::Type;
using Value = PreferenceStore::Value;

// A fresh directory for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "monster-isles-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

std::string ReadBytes(const fs::path& file) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return {};
    std::string bytes(size, '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    return bytes;
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Compares file contents without printing them: they are binary and large.
::testing::AssertionResult HoldsBytes(const fs::path& file, const std::string& bytes) {
    const std::string found = ReadBytes(file);
    if (found == bytes) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << file << " holds " << found.size() << " bytes, not the " << bytes.size() << " bytes expected";
}

std::uintmax_t SizeOrZero(const fs::path& file) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

// Replaces every occurrence and returns how many there were.
int ReplaceAll(std::string& bytes, std::string_view from, std::string_view to) {
    int count = 0;
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size())) {
        bytes.replace(at, from.size(), to);
        ++count;
    }
    return count;
}

std::vector<fs::path> FilesStartingWith(const fs::path& dir, std::string_view prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    }
    return found;
}

struct Entry {
    std::string key;
    Value value;
};

// Values at the edges of each type, keys differing only in case, and empty keys and texts.
const std::vector<Entry>& EdgeEntries() {
    static const std::vector<Entry> entries = {
        {"Gold", 1000},
        {"gold", -7},
        {"GOLD", 0},
        {"Animal7HPEvolve2", INT_MAX},
        {"Area3Checkpoint0", INT_MIN},
        {"Volume", 0.1f},
        {"NegativeZero", -0.0f},
        {"Zero", 0.0f},
        {"Tiny", std::numeric_limits<float>::denorm_min()},
        {"Huge", FLT_MAX},
        {"Lowest", std::numeric_limits<float>::lowest()},
        {"Infinity", std::numeric_limits<float>::infinity()},
        {"MinusInfinity", -std::numeric_limits<float>::infinity()},
        {"NotANumber", std::numeric_limits<float>::quiet_NaN()},
        {"Third", 1.0f / 3.0f},
        {"FirstTimeDatabse", std::string("OK")},
        {"EmptyText", std::string()},
        {"Unicode", std::string("Ünïcødé ✓ 怪物")},
        {"WithNul", std::string("a\0b", 3)},
        {"Long", std::string(20000, 'x')},
        {"", 42},
        {std::string("Key\0Nul", 7), std::string("hidden")},
    };
    return entries;
}

void Write(PreferenceStore& store, const Entry& entry) {
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int>) store.WriteInt(entry.key, value);
            if constexpr (std::is_same_v<T, float>) store.WriteFloat(entry.key, value);
            if constexpr (std::is_same_v<T, std::string>) store.WriteText(entry.key, value);
        },
        entry.value);
}

// The key holds exactly this value, and reads of the two other types see it as absent.
void ExpectHolds(const PreferenceStore& store, const Entry& entry) {
    SCOPED_TRACE("key '" + entry.key + "'");
    const Type type = static_cast<Type>(entry.value.index());
    ASSERT_EQ(store.TypeOf(entry.key), type);
    if (type == Type::Int) {
        EXPECT_EQ(store.ReadInt(entry.key), std::get<int>(entry.value));
    } else {
        EXPECT_EQ(store.ReadInt(entry.key), 0);
    }
    if (type == Type::Float) {
        const float want = std::get<float>(entry.value);
        const float got = store.ReadFloat(entry.key);
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want))
                << got << " vs " << want;
        }
    } else {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.ReadFloat(entry.key)), 0u);
    }
    if (type == Type::Text) {
        EXPECT_EQ(store.ReadText(entry.key), std::get<std::string>(entry.value));
    } else {
        EXPECT_EQ(store.ReadText(entry.key), "");
    }
}

void ExpectAbsent(const PreferenceStore& store, const std::string& key) {
    EXPECT_EQ(store.TypeOf(key), std::nullopt) << key;
    EXPECT_EQ(store.ReadInt(key), 0) << key;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.ReadFloat(key)), 0u) << key;
    EXPECT_EQ(store.ReadText(key), "") << key;
}

TEST(PreferenceStoreInMemory, ReadsBackEveryTypedValueExactlyAndAbsentKeysAsZeroOrEmpty) {
    const auto store = PreferenceStore::InMemory();
    for (const Entry& entry : EdgeEntries()) Write(*store, entry);
    for (const Entry& entry : EdgeEntries()) ExpectHolds(*store, entry);
    EXPECT_EQ(store->Size(), EdgeEntries().size());
    for (const std::string key : {"Gems", "gOLD", "Gold ", "Key"}) ExpectAbsent(*store, key);
    EXPECT_FALSE(store->Report().recovered);

    std::vector<std::string> keys;
    for (const Entry& entry : EdgeEntries()) keys.push_back(entry.key);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(store->Keys(), keys);
}

// A store on a fresh directory of its own, with a log that keeps quiet.
class PreferenceStoreFile : public ::testing::Test {
protected:
    PreferenceStoreFile() { log.SetEcho(false); }

    std::unique_ptr<PreferenceStore> OpenStore() { return OpenStore(dir.Path()); }
    std::unique_ptr<PreferenceStore> OpenStore(const fs::path& at) { return PreferenceStore::Open(at, log); }
    fs::path File() const { return dir.Path() / "prefs.sqlite"; }
    fs::path Backup() const { return dir.Path() / "prefs.backup.sqlite"; }
    fs::path WithWal() const { return dir.Path() / "prefs.sqlite-wal"; }

    bool Logged(std::string_view part) const {
        for (const std::string& message : log.Messages()) {
            if (message.find(part) != std::string::npos) return true;
        }
        return false;
    }

    TempDir dir;
    Log log;
};

TEST_F(PreferenceStoreFile, ReadsBackEveryTypedValueExactlyAfterReopening) {
    {
        const auto store = OpenStore();
        EXPECT_FALSE(store->Report().recovered);
        for (const Entry& entry : EdgeEntries()) Write(*store, entry);
        for (const Entry& entry : EdgeEntries()) ExpectHolds(*store, entry);
    }
    const auto reopened = OpenStore();
    EXPECT_FALSE(reopened->Report().recovered);
    EXPECT_EQ(reopened->Size(), EdgeEntries().size());
    for (const Entry& entry : EdgeEntries()) ExpectHolds(*reopened, entry);
    const std::vector<std::string> keys = reopened->Keys();
    EXPECT_EQ(keys.size(), EdgeEntries().size());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    for (const std::string key : {"Gems", "gOLD", "Gold ", "Key"}) ExpectAbsent(*reopened, key);
}

// Each step writes one value to the same key; after each step (and after reopening) the key holds
// exactly the last value. Repeats and changes of type check that a skipped write of an unchanged
// value never leaves the file behind memory.
TEST_F(PreferenceStoreFile, AnOverwriteKeepsOnlyTheLastValueAndType) {
    const std::vector<Value> steps = {
        5,
        5,
        6,
        std::string("OK"),
        std::string("OK"),
        6,
        2.5f,
        2.5f,
        0.0f,
        -0.0f,
        std::string(300, 'l'),
        std::string(),
        0,
        std::numeric_limits<float>::quiet_NaN(),
        std::numeric_limits<float>::quiet_NaN(),
        7,
    };
    for (const Value& step : steps) {
        const Entry entry{"Team0", step};
        {
            const auto store = OpenStore();
            Write(*store, entry);
            ExpectHolds(*store, entry);
            EXPECT_EQ(store->Size(), 1u);
        }
        const auto reopened = OpenStore();
        ExpectHolds(*reopened, entry);
        EXPECT_EQ(reopened->Size(), 1u);
    }
}

TEST_F(PreferenceStoreFile, OverwritesWithinOneRunReachTheFile) {
    {
        const auto store = OpenStore();
        store->WriteInt("Gold", 1);
        store->WriteInt("Gold", 1);
        store->WriteText("Gold", "OK");
        store->WriteInt("Gold", 1);
        store->WriteFloat("Music", 0.0f);
        store->WriteFloat("Music", -0.0f);
        // Views with no characters behind them at all.
        store->WriteText("Blank", std::string_view());
        store->WriteInt(std::string_view(), 9);
    }
    const auto reopened = OpenStore();
    EXPECT_FALSE(reopened->Report().recovered);
    ExpectHolds(*reopened, {"Gold", 1});
    ExpectHolds(*reopened, {"Music", -0.0f});
    ExpectHolds(*reopened, {"Blank", std::string()});
    ExpectHolds(*reopened, {"", 9});
}

TEST_F(PreferenceStoreFile, OpenThrowsOnlyWhenTheDirectoryCannotBeMade) {
    WriteBytes(dir.Path() / "a-file", "not a directory");
    EXPECT_THROW(OpenStore(dir.Path() / "a-file" / "data"), std::runtime_error);
    EXPECT_TRUE(HoldsBytes(dir.Path() / "a-file", "not a directory"));

    const auto store = OpenStore(dir.Path() / "new" / "nested");
    store->WriteInt("Gold", 3);
    EXPECT_TRUE(fs::exists(dir.Path() / "new" / "nested" / "prefs.sqlite"));
}

TEST_F(PreferenceStoreFile, CheckpointLeavesTheWholeProfileInTheMainFile) {
    const auto store = OpenStore();
    for (int i = 0; i < 3000; ++i) store->WriteInt("Animal" + std::to_string(i) + "Level", i);
    EXPECT_GT(SizeOrZero(WithWal()), 0u);
    store->Checkpoint();
    EXPECT_EQ(SizeOrZero(WithWal()), 0u);

    // The main file alone, copied while the store is still open, holds every value.
    TempDir copy;
    fs::copy_file(File(), copy.Path() / "prefs.sqlite");
    const auto fromCopy = OpenStore(copy.Path());
    EXPECT_FALSE(fromCopy->Report().recovered);
    ASSERT_EQ(fromCopy->Size(), 3000u);
    for (int i = 0; i < 3000; i += 7) EXPECT_EQ(fromCopy->ReadInt("Animal" + std::to_string(i) + "Level"), i);
}

// Without any scene load the log must not grow for ever: 20,000 writes would make it well over
// 150 MB if nothing folded it.
TEST_F(PreferenceStoreFile, TheLogStaysBoundedWithoutCheckpoints) {
    const auto store = OpenStore();
    std::uintmax_t largest = 0;
    for (int i = 0; i < 20000; ++i) {
        store->WriteInt("Gold", i);
        store->WriteInt("Gems", i);
        if (i % 500 == 0) largest = std::max(largest, SizeOrZero(WithWal()));
    }
    EXPECT_LT(largest, 40u << 20);
    EXPECT_GT(largest, 0u);
}

// ---------------------------------------------------------------------------------------------
// A killed game

bool ReadNumber(int fd, int& number) {
    char* into = reinterpret_cast<char*>(&number);
    std::size_t got = 0;
    while (got < sizeof number) {
        const ssize_t n = read(fd, into + got, sizeof number - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

constexpr int kKilledWriterKeys = 400;

std::string KilledWriterKey(int write) {
    return "Animal" + std::to_string(write % kKilledWriterKeys) + "Exp";
}

// Write number i goes to key i mod 400, as an int in even rounds over the keys and as a text in odd
// ones, so that the child overwrites values and changes types while it is killed.
void KilledWriterWrite(PreferenceStore& store, int write) {
    if (write / kKilledWriterKeys % 2 == 0) {
        store.WriteInt(KilledWriterKey(write), write);
    } else {
        store.WriteText(KilledWriterKey(write), std::to_string(write));
    }
}

// Runs in the child: writes for ever, telling the parent the number of every write that returned.
[[noreturn]] void RunKilledWriter(const fs::path& at, int ackFd) {
    try {
        Log quiet;
        quiet.SetEcho(false);
        const auto store = PreferenceStore::Open(at, quiet);
        for (int write = 0;; ++write) {
            KilledWriterWrite(*store, write);
            if (::write(ackFd, &write, sizeof write) != static_cast<ssize_t>(sizeof write)) _exit(3);
        }
    } catch (...) {
        _exit(2);
    }
}

// The kill points: a few fixed ones, or PREFS_WRITE_KILLS of them drawn at random for a long run.
std::vector<int> KillPoints() {
    // The last fixed points come after the helper thread and the writer have folded the log.
    std::vector<int> points = {1, 57, 900, 4000, 9000};
    if (const char* many = std::getenv("PREFS_WRITE_KILLS")) {
        points.clear();
        std::uint32_t random = 77;
        for (int i = std::atoi(many); i > 0; --i) {
            random = random * 1664525u + 1013904223u;
            points.push_back(1 + static_cast<int>(random % 12000u));
        }
    }
    return points;
}

TEST_F(PreferenceStoreFile, KeepsEveryAcknowledgedWriteWhenTheGameIsKilled) {
    const std::vector<int> points = KillPoints();
    for (std::size_t run = 0; run < points.size(); ++run) {
        const int killAfter = points[run];
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " acknowledged writes");
        const fs::path at = dir.Path() / std::to_string(run);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunKilledWriter(at, fds[1]);
        }
        close(fds[1]);

        int acknowledged = -1;
        int number = 0;
        bool childAlive = true;
        for (int i = 0; i < killAfter && childAlive; ++i) {
            childAlive = ReadNumber(fds[0], number);
            if (childAlive) acknowledged = number;
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(childAlive) << "the writer stopped by itself, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // Acknowledgements already in the pipe when the kill came count as well.
        while (ReadNumber(fds[0], number)) acknowledged = number;
        close(fds[0]);
        ASSERT_GE(acknowledged, killAfter - 1);

        const auto store = OpenStore(at);
        EXPECT_FALSE(store->Report().recovered);
        // Every key holds its last acknowledged write, or the one write in flight at the kill.
        const int inFlight = acknowledged + 1;
        for (int key = 0; key < kKilledWriterKeys; ++key) {
            const int lastAcknowledged =
                acknowledged < key ? -1 : acknowledged - (acknowledged - key) % kKilledWriterKeys;
            const std::string name = KilledWriterKey(key);
            const std::optional<Type> type = store->TypeOf(name);
            int stored = -1;
            if (type == Type::Int) stored = store->ReadInt(name);
            if (type == Type::Text) stored = std::stoi(store->ReadText(name));
            const bool isInFlight = inFlight % kKilledWriterKeys == key && stored == inFlight;
            if (!isInFlight) {
                ASSERT_EQ(stored, lastAcknowledged) << name;
                if (stored < 0) {
                    EXPECT_EQ(type, std::nullopt) << name;
                    continue;
                }
            }
            EXPECT_EQ(type, stored / kKilledWriterKeys % 2 == 0 ? Type::Int : Type::Text) << name;
        }
        std::error_code ec;
        fs::remove_all(at, ec);
    }
}

// Another running game holds the profile: this one must neither share it nor take it for damaged.
TEST_F(PreferenceStoreFile, RefusesAProfileThatAnotherRunningGameHolds) {
    OpenStore()->WriteInt("Gold", 1);
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        close(release[1]);
        int code = 0;
        try {
            Log quiet;
            quiet.SetEcho(false);
            const auto store = PreferenceStore::Open(dir.Path(), quiet);
            store->WriteInt("Gold", 2);
            const char byte = 'r';
            if (write(ready[1], &byte, 1) != 1) code = 3;
            char ignored = 0;
            while (read(release[0], &ignored, 1) > 0) {
            }
        } catch (...) {
            code = 2;
        }
        _exit(code);
    }
    close(ready[1]);
    close(release[0]);
    char byte = 0;
    const bool childReady = read(ready[0], &byte, 1) == 1;
    if (childReady) {
        EXPECT_THROW(OpenStore(), std::runtime_error);
    }
    close(release[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(ready[0]);
    ASSERT_TRUE(childReady);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    EXPECT_TRUE(FilesStartingWith(dir.Path(), "prefs.damaged").empty());
    const auto store = OpenStore();
    EXPECT_FALSE(store->Report().recovered);
    EXPECT_EQ(store->ReadInt("Gold"), 2);
}

// ---------------------------------------------------------------------------------------------
// Damaged files

// The bytes of a good profile file made by the store itself, folded into one file on close.
std::string GoodProfileBytes(Log& log, const std::function<void(PreferenceStore&)>& fill) {
    TempDir scratch;
    {
        const auto store = PreferenceStore::Open(scratch.Path(), log);
        fill(*store);
    }
    EXPECT_FALSE(fs::exists(scratch.Path() / "prefs.sqlite-wal"));
    return ReadBytes(scratch.Path() / "prefs.sqlite");
}

void FillProfile(PreferenceStore& store) {
    for (int i = 0; i < 3000; ++i) store.WriteInt("Animal" + std::to_string(i) + "Level", i % 30);
    store.WriteInt("MarkerKey", 7);
    store.WriteText("FirstTimeDatabse", "OK");
}

// What a damaged file still gives: nothing, or rows of FillProfile that each hold their true value
// (all of them but the damaged entry, where only one entry is bad).
enum class Readable { Nothing, SomeRows, AllButMarker, Everything };

struct DamagedCase {
    const char* name;
    Readable readable;
    std::function<std::string(Log&)> bytes;
};

std::string Patched(Log& log, std::string_view from, std::string_view to) {
    std::string bytes = GoodProfileBytes(log, FillProfile);
    EXPECT_GT(ReplaceAll(bytes, from, to), 0) << "nothing to patch: " << from;
    return bytes;
}

std::string WithDamagedPage(Log& log, std::size_t page) {
    std::string bytes = GoodProfileBytes(log, FillProfile);
    for (std::size_t at = std::size_t{4096} * page; at < std::size_t{4096} * (page + 1); ++at)
        bytes[at] = static_cast<char>(0xA5);
    return bytes;
}

const std::vector<DamagedCase>& DamagedCases() {
    static const std::vector<DamagedCase> cases = {
        {"garbage bytes", Readable::Nothing,
         [](Log&) {
             std::string bytes(16384, '\0');
             std::uint32_t state = 12345;
             for (char& byte : bytes) {
                 state = state * 1664525u + 1013904223u;
                 byte = static_cast<char>(state >> 24);
             }
             return bytes;
         }},
        {"a text file", Readable::Nothing, [](Log&) { return std::string("Gold=1000\nGems=10\n"); }},
        {"a database cut in half", Readable::SomeRows,
         [](Log& log) {
             std::string bytes = GoodProfileBytes(log, FillProfile);
             bytes.resize(bytes.size() / 2);
             return bytes;
         }},
        {"a database cut inside its header", Readable::Nothing,
         [](Log& log) { return GoodProfileBytes(log, FillProfile).substr(0, 60); }},
        {"a database whose table is not prefs", Readable::Nothing,
         [](Log& log) { return Patched(log, "prefs", "other"); }},
        {"a prefs table with other columns", Readable::Nothing,
         [](Log& log) { return Patched(log, "value NOT NULL", "vxlue NOT NULL"); }},
        {"an entry of an unknown type", Readable::AllButMarker,
         [](Log& log) { return Patched(log, "MarkerKeyint", "MarkerKeyxyz"); }},
        // Page 3 is the root of the key index: every row can still be read.
        {"a damaged key index", Readable::Everything, [](Log& log) { return WithDamagedPage(log, 2); }},
        {"a damaged page of rows", Readable::SomeRows, [](Log& log) { return WithDamagedPage(log, 8); }},
    };
    return cases;
}

// Every row a store kept from FillProfile holds the value FillProfile wrote.
void ExpectOnlyTrueRows(const PreferenceStore& store) {
    for (const std::string& key : store.Keys()) {
        if (key == "FirstTimeDatabse") {
            EXPECT_EQ(store.ReadText(key), "OK");
        } else if (key == "MarkerKey") {
            EXPECT_EQ(store.ReadInt(key), 7);
        } else {
            ASSERT_TRUE(key.starts_with("Animal") && key.ends_with("Level")) << key;
            const int i = std::stoi(key.substr(6));
            EXPECT_EQ(store.ReadInt(key), i % 30) << key;
        }
    }
}

TEST_F(PreferenceStoreFile, KeepsADamagedFileAsideUntouchedAndKeepsTheRowsThatCanStillBeRead) {
    for (const DamagedCase& damaged : DamagedCases()) {
        SCOPED_TRACE(damaged.name);
        const fs::path at = dir.Path() / damaged.name;
        fs::create_directories(at);
        const std::string bytes = damaged.bytes(log);
        WriteBytes(at / "prefs.sqlite", bytes);

        std::unique_ptr<PreferenceStore> store;
        ASSERT_NO_THROW(store = OpenStore(at));
        const PreferenceStore::OpenReport report = store->Report();
        EXPECT_TRUE(report.recovered);
        EXPECT_FALSE(report.fromBackup);
        ASSERT_EQ(report.keptAside.parent_path(), at);
        const std::string asideName = report.keptAside.filename().string();
        EXPECT_TRUE(asideName.starts_with("prefs.damaged-") && asideName.ends_with(".sqlite")) << asideName;
        EXPECT_TRUE(HoldsBytes(report.keptAside, bytes));
        // The player reads a sentence; the file's name is for the log.
        EXPECT_EQ(report.message.find(asideName), std::string::npos) << report.message;
        EXPECT_EQ(report.message.find('"'), std::string::npos) << report.message;
        EXPECT_TRUE(Logged(asideName));
        EXPECT_EQ(report.salvaged, store->Size());
        switch (damaged.readable) {
            case Readable::Nothing:
                EXPECT_EQ(store->Size(), 0u);
                break;
            case Readable::SomeRows:
                EXPECT_GT(store->Size(), 0u);
                EXPECT_LT(store->Size(), 3002u);
                break;
            case Readable::AllButMarker:
                EXPECT_EQ(store->Size(), 3001u);
                ExpectAbsent(*store, "MarkerKey");
                break;
            case Readable::Everything:
                EXPECT_EQ(store->Size(), 3002u);
                break;
        }
        ExpectOnlyTrueRows(*store);
        const std::size_t kept = store->Size();

        store->WriteInt("Gold", 1000);
        store.reset();
        const auto reopened = OpenStore(at);
        EXPECT_FALSE(reopened->Report().recovered);
        EXPECT_EQ(reopened->ReadInt("Gold"), 1000);
        EXPECT_EQ(reopened->Size(), kept + 1);
        EXPECT_TRUE(HoldsBytes(report.keptAside, bytes));
    }
}

TEST_F(PreferenceStoreFile, AnEmptyFileIsANewProfileNotADamagedOne) {
    WriteBytes(File(), "");
    const auto store = OpenStore();
    EXPECT_FALSE(store->Report().recovered);
    store->WriteInt("Gold", 5);
    EXPECT_TRUE(FilesStartingWith(dir.Path(), "prefs.damaged").empty());
}

TEST_F(PreferenceStoreFile, StartsFromTheBackupOfTheLastGoodStartWhenTheFileIsDamaged) {
    OpenStore()->WriteInt("Gold", 100);
    EXPECT_FALSE(fs::exists(Backup()));
    {
        // This start finds a good file and backs up the moment of opening, before play changes
        // anything, off the main thread.
        const auto store = OpenStore();
        store->WriteInt("Gold", 999);
        store->WriteText("FirstTimeDatabse", "OK");
    }
    EXPECT_TRUE(fs::exists(Backup()));
    const std::string garbage(5000, '\x7f');
    WriteBytes(File(), garbage);

    {
        const auto store = OpenStore();
        const PreferenceStore::OpenReport& report = store->Report();
        EXPECT_TRUE(report.recovered);
        EXPECT_TRUE(report.fromBackup);
        EXPECT_TRUE(HoldsBytes(report.keptAside, garbage));
        EXPECT_NE(report.message.find("backup"), std::string::npos) << report.message;
        EXPECT_EQ(store->ReadInt("Gold"), 100);
        ExpectAbsent(*store, "FirstTimeDatabse");
        store->WriteInt("Gems", 10);
    }
    const auto reopened = OpenStore();
    EXPECT_FALSE(reopened->Report().recovered);
    EXPECT_EQ(reopened->ReadInt("Gold"), 100);
    EXPECT_EQ(reopened->ReadInt("Gems"), 10);
}

TEST_F(PreferenceStoreFile, KeepsADamagedBackupAsideTooAndStartsANewProfile) {
    // Text that SQLite cannot read in either file, so that nothing can be kept from either.
    const std::string damagedFile(3000, 'F');
    const std::string damagedBackup(3000, 'B');
    WriteBytes(File(), damagedFile);
    WriteBytes(Backup(), damagedBackup);

    const auto store = OpenStore();
    EXPECT_TRUE(store->Report().recovered);
    EXPECT_FALSE(store->Report().fromBackup);
    EXPECT_EQ(store->Size(), 0u);
    const std::vector<fs::path> files = FilesStartingWith(dir.Path(), "prefs.damaged-");
    const std::vector<fs::path> backups = FilesStartingWith(dir.Path(), "prefs.backup.damaged-");
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_TRUE(HoldsBytes(files[0], damagedFile));
    EXPECT_TRUE(HoldsBytes(backups[0], damagedBackup));
    EXPECT_TRUE(Logged(backups[0].filename().string()));
}

TEST_F(PreferenceStoreFile, DamageOnTwoStartsInARowKeepsBothFiles) {
    WriteBytes(File(), "first damage");
    const fs::path first = OpenStore()->Report().keptAside;
    WriteBytes(File(), "second damage");
    const fs::path second = OpenStore()->Report().keptAside;
    EXPECT_NE(first, second);
    EXPECT_TRUE(HoldsBytes(first, "first damage"));
    EXPECT_TRUE(HoldsBytes(second, "second damage"));
}

TEST_F(PreferenceStoreFile, KeepsTheLeftoverLogWithADamagedFile) {
    WriteBytes(File(), "damaged");
    WriteBytes(dir.Path() / "prefs.sqlite-wal", "its log");
    const auto store = OpenStore();
    const fs::path aside = store->Report().keptAside;
    EXPECT_TRUE(HoldsBytes(aside.string() + "-wal", "its log"));
}

// ---------------------------------------------------------------------------------------------
// Recovery beside backups

// A valid SQLite database of one page that holds no table at all.
std::string DatabaseWithoutTables() {
    std::string page(4096, '\0');
    const std::string magic("SQLite format 3\0", 16);
    page.replace(0, magic.size(), magic);
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            page[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
    };
    page[16] = 0x10;  // 4096-byte pages
    page[18] = 1;
    page[19] = 1;
    page[21] = 64;
    page[22] = 32;
    page[23] = 32;
    put32(24, 1);  // change counter
    put32(28, 1);  // pages
    put32(44, 4);  // schema format
    put32(56, 1);  // UTF-8
    put32(92, 1);  // version-valid-for
    put32(96, 3040001);
    page[100] = 0x0D;  // an empty leaf page of the schema table
    page[105] = 0x10;  // its cells start at 4096
    return page;
}

constexpr int kRecoveryKeys = 600;

std::string RecoveryKey(int i) {
    return "Animal" + std::to_string(i) + "Level";
}

// The backup holds round 1 of every key (the value i), the file round 2 (i + 1000).
void FillRound(PreferenceStore& store, int round) {
    for (int i = 0; i < kRecoveryKeys; ++i) store.WriteInt(RecoveryKey(i), i + 1000 * (round - 1));
}

// The log a killed game leaves beside another profile.
std::string ForeignLogBytes() {
    TempDir other;
    const pid_t child = fork();
    if (child == 0) {
        Log quiet;
        quiet.SetEcho(false);
        const auto store = PreferenceStore::Open(other.Path(), quiet);
        for (int i = 0; i < 40; ++i) store->WriteInt("Other" + std::to_string(i), -i);
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return ReadBytes(other.Path() / "prefs.sqlite-wal");
}

struct RecoveryCase {
    const char* name;
    std::function<void(const fs::path& dir)> damage;
    bool recovered;
    bool fromBackup;
    bool newRowsKept;  // some keys still hold round 2
    bool logSetAside;
};

const std::vector<RecoveryCase>& RecoveryCases() {
    static const std::vector<RecoveryCase> cases = {
        {"a missing file", [](const fs::path& d) { fs::remove(d / "prefs.sqlite"); }, true, true, false,
         false},
        {"a zero-length file", [](const fs::path& d) { WriteBytes(d / "prefs.sqlite", ""); }, true, true,
         false, false},
        {"a file without tables",
         [](const fs::path& d) { WriteBytes(d / "prefs.sqlite", DatabaseWithoutTables()); }, true, true,
         false, false},
        {"a file with a damaged page of rows",
         [](const fs::path& d) {
             std::string bytes = ReadBytes(d / "prefs.sqlite");
             for (std::size_t at = std::size_t{4096} * 5; at < std::size_t{4096} * 6; ++at)
                 bytes[at] = static_cast<char>(0x5A);
             WriteBytes(d / "prefs.sqlite", bytes);
         },
         true, true, true, false},
        {"the log of another profile beside the file",
         [](const fs::path& d) { WriteBytes(d / "prefs.sqlite-wal", ForeignLogBytes()); }, false, false, true,
         true},
        {"the backup put in place beside the old file's log",
         [](const fs::path& d) {
             fs::copy_file(d / "prefs.backup.sqlite", d / "prefs.sqlite",
                           fs::copy_options::overwrite_existing);
             WriteBytes(d / "prefs.sqlite-wal", ForeignLogBytes());
         },
         false, false, false, true},
    };
    return cases;
}

TEST_F(PreferenceStoreFile, RestoresWhatIsMissingOrDamagedFromTheBackupAndSetsAForeignLogAside) {
    for (const RecoveryCase& recovery : RecoveryCases()) {
        SCOPED_TRACE(recovery.name);
        const fs::path at = dir.Path() / recovery.name;
        {
            const auto store = OpenStore(at);
            FillRound(*store, 1);
        }
        {
            const auto store = OpenStore(at);  // backs up round 1
            FillRound(*store, 2);
        }
        const std::string backupBytes = ReadBytes(at / "prefs.backup.sqlite");
        ASSERT_FALSE(backupBytes.empty());
        recovery.damage(at);
        const std::string logBytes = ReadBytes(at / "prefs.sqlite-wal");

        std::size_t newRows = 0;
        {
            const auto store = OpenStore(at);
            const PreferenceStore::OpenReport report = store->Report();
            EXPECT_EQ(report.recovered, recovery.recovered);
            EXPECT_EQ(report.fromBackup, recovery.fromBackup);
            if (recovery.recovered) {
                EXPECT_FALSE(report.message.empty());
                EXPECT_EQ(report.message.find("prefs"), std::string::npos) << report.message;
            }
            // Nothing is lost: every key holds round 2 where the file still had it, round 1 elsewhere.
            ASSERT_EQ(store->Size(), static_cast<std::size_t>(kRecoveryKeys));
            for (int i = 0; i < kRecoveryKeys; ++i) {
                const int value = store->ReadInt(RecoveryKey(i));
                ASSERT_TRUE(value == i || value == i + 1000) << RecoveryKey(i) << " = " << value;
                if (value == i + 1000) ++newRows;
            }
            EXPECT_EQ(newRows > 0, recovery.newRowsKept);
            if (recovery.recovered) {
                EXPECT_EQ(report.salvaged, newRows);
            }
            ExpectAbsent(*store, "Other0");
            // A recovery start leaves the backup it came from as it was.
            if (recovery.recovered) {
                EXPECT_TRUE(HoldsBytes(at / "prefs.backup.sqlite", backupBytes));
            }
            store->WriteInt("Gold", 5);
        }
        const std::vector<fs::path> logs = FilesStartingWith(at, "prefs.foreign-");
        if (recovery.logSetAside) {
            ASSERT_EQ(logs.size(), 1u);
            EXPECT_TRUE(HoldsBytes(logs[0], logBytes));
        } else {
            EXPECT_TRUE(logs.empty());
        }
        const auto reopened = OpenStore(at);
        EXPECT_FALSE(reopened->Report().recovered);
        EXPECT_EQ(reopened->ReadInt("Gold"), 5);
        EXPECT_EQ(reopened->Size(), static_cast<std::size_t>(kRecoveryKeys) + 1);
    }
}

// Without any backup a missing or empty file is simply the first start.
TEST_F(PreferenceStoreFile, AMissingFileWithoutBackupsIsAFirstStartNotARecovery) {
    const auto store = OpenStore();
    EXPECT_FALSE(store->Report().recovered);
    EXPECT_EQ(store->Size(), 0u);
    EXPECT_TRUE(FilesStartingWith(dir.Path(), "prefs.damaged").empty());
}

// Four sessions, each writing Gold and reaching one scene load: the three newest moments are kept,
// and the newest good one is what a lost file comes back from.
TEST_F(PreferenceStoreFile, KeepsRollingBackupsOfTheLastSceneLoadsAndRestoresTheNewestGoodOne) {
    for (int session = 1; session <= 4; ++session) {
        const auto store = OpenStore();
        store->WriteInt("Gold", session);
        store->Checkpoint();
        store->WriteInt("Gold", 100 + session);  // after the scene load: in no backup
    }
    const auto goldIn = [&](const fs::path& backup) {
        TempDir copy;
        fs::copy_file(backup, copy.Path() / "prefs.sqlite");
        return OpenStore(copy.Path())->ReadInt("Gold");
    };
    EXPECT_EQ(goldIn(dir.Path() / "prefs.backup.1.sqlite"), 4);
    EXPECT_EQ(goldIn(dir.Path() / "prefs.backup.2.sqlite"), 3);
    EXPECT_EQ(goldIn(dir.Path() / "prefs.backup.3.sqlite"), 2);
    EXPECT_EQ(goldIn(Backup()), 103);  // the moment the fourth session opened

    fs::remove(File());
    EXPECT_EQ(OpenStore()->ReadInt("Gold"), 4);

    // The newest backup is damaged too: it is kept aside and the next newest serves.
    fs::remove(File());
    WriteBytes(dir.Path() / "prefs.backup.1.sqlite", std::string(5000, 'x'));
    const auto store = OpenStore();
    EXPECT_TRUE(store->Report().fromBackup);
    EXPECT_EQ(store->ReadInt("Gold"), 103);
    EXPECT_EQ(FilesStartingWith(dir.Path(), "prefs.backup.1.damaged-").size(), 1u);
}

// A profile started after the one a backup holds (here: the backup is from before profiles kept
// their birth) never replaces it, neither at the start nor at a scene load.
TEST_F(PreferenceStoreFile, NeverReplacesABackupWithAYoungerProfile) {
    std::string older = GoodProfileBytes(log, FillProfile);
    ASSERT_GT(ReplaceAll(older, "profile", "profilx"), 0);
    WriteBytes(Backup(), older);
    fs::copy_file(Backup(), dir.Path() / "prefs.backup.1.sqlite");
    {
        const auto store = OpenStore();  // no file: restored from the backup, keeping its age
        EXPECT_TRUE(store->Report().fromBackup);
        EXPECT_EQ(store->ReadInt("MarkerKey"), 7);
    }
    {
        const auto store = OpenStore();
        store->WriteInt("MarkerKey", 8);
        store->Checkpoint();
    }
    // The restored profile is as old as its backup, so it may replace it.
    EXPECT_FALSE(HoldsBytes(Backup(), older));

    // A brand-new profile beside them leaves every backup alone.
    TempDir young;
    fs::copy_file(Backup(), young.Path() / "prefs.backup.sqlite");
    const std::string backupBytes = ReadBytes(young.Path() / "prefs.backup.sqlite");
    WriteBytes(young.Path() / "prefs.sqlite",
               GoodProfileBytes(log, [](PreferenceStore& s) { s.WriteInt("Gold", 1); }));
    {
        const auto store = OpenStore(young.Path());
        EXPECT_FALSE(store->Report().recovered);
        store->Checkpoint();
    }
    EXPECT_TRUE(HoldsBytes(young.Path() / "prefs.backup.sqlite", backupBytes));
}

// A start killed at any moment of a recovery leaves the old files or the recovered profile: the
// next start ends with exactly what an uninterrupted recovery gives.
TEST_F(PreferenceStoreFile, AStartKilledDuringARecoveryLosesNothingTheRecoveryHad) {
    const int rounds =
        std::getenv("PREFS_RECOVERY_KILLS") ? std::atoi(std::getenv("PREFS_RECOVERY_KILLS")) : 200;
    const fs::path source = dir.Path() / "source";
    {
        const auto store = OpenStore(source);
        FillRound(*store, 1);
    }
    {
        const auto store = OpenStore(source);
        FillRound(*store, 2);
    }
    std::string damaged = ReadBytes(source / "prefs.sqlite");
    for (std::size_t at = std::size_t{4096} * 5; at < std::size_t{4096} * 6; ++at)
        damaged[at] = static_cast<char>(0x5A);
    const std::string backup = ReadBytes(source / "prefs.backup.sqlite");

    const auto prepare = [&](const fs::path& at, int round) {
        fs::create_directories(at);
        WriteBytes(at / "prefs.backup.sqlite", backup);
        if (round % 2 == 0) WriteBytes(at / "prefs.sqlite", damaged);  // odd rounds: the file is missing
    };
    const auto contents = [&](const fs::path& at) {
        std::vector<int> values;
        values.reserve(kRecoveryKeys + 1);
        const auto store = OpenStore(at);
        for (int i = 0; i < kRecoveryKeys; ++i) values.push_back(store->ReadInt(RecoveryKey(i)));
        values.push_back(static_cast<int>(store->Size()));
        return values;
    };
    // What uninterrupted recoveries give, and how long the quicker one takes at the least.
    std::vector<int> want[2];
    long shortest = std::numeric_limits<long>::max();
    for (int kind = 0; kind < 2; ++kind) {
        for (int trial = 0; trial < 3; ++trial) {
            const fs::path at = dir.Path() / ("reference" + std::to_string(kind) + std::to_string(trial));
            prepare(at, kind);
            const auto begin = std::chrono::steady_clock::now();
            OpenStore(at).reset();
            const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - begin);
            shortest = std::min<long>(shortest, static_cast<long>(took.count()));
            want[kind] = contents(at);
        }
    }
    ASSERT_EQ(want[1][0], 0);  // from the backup alone

    std::uint32_t random = 2024;
    int killed = 0;
    for (int round = 0; round < rounds; ++round) {
        const fs::path at = dir.Path() / ("run" + std::to_string(round));
        prepare(at, round);
        random = random * 1664525u + 1013904223u;
        // The child kills itself, as SIGKILL would, after a random part of a recovery's length.
        const long delay = 1 + static_cast<long>(random % static_cast<std::uint32_t>(shortest + 1));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal(SIGALRM, [](int) { raise(SIGKILL); });
            itimerval timer{};
            timer.it_value.tv_usec = delay;
            setitimer(ITIMER_REAL, &timer, nullptr);
            Log quiet;
            quiet.SetEcho(false);
            PreferenceStore::Open(at, quiet).reset();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++killed;
        ASSERT_EQ(contents(at), want[round % 2]) << "round " << round << ", killed after " << delay << " us";
        std::error_code ec;
        fs::remove_all(at, ec);
    }
    // Many children died before their recovery was done (the others were quicker than the
    // reference, on a quiet moment of the machine).
    EXPECT_GT(killed, rounds / 4);
    RecordProperty("killed", killed);
}

// First-run creation writes thousands of keys; as one batch they cost one commit, and a start
// killed before the end of the batch leaves none of them.
TEST_F(PreferenceStoreFile, ABatchReachesTheFileAsOneTransaction) {
    {
        const auto store = OpenStore();
        store->BeginBatch();
        for (int i = 0; i < 1800; ++i) store->WriteInt(RecoveryKey(i), i);
        store->EndBatch();
        EXPECT_FALSE(store->Saving().failing);
    }
    {
        const auto reopened = OpenStore();
        EXPECT_EQ(reopened->Size(), 1800u);
        EXPECT_EQ(reopened->ReadInt(RecoveryKey(1799)), 1799);
    }

    // Forked with no store open here: a store's helper thread holding a lock at the fork would leave
    // the child waiting on it for ever.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Log quiet;
        quiet.SetEcho(false);
        const auto store = PreferenceStore::Open(dir.Path() / "killed", quiet);
        store->BeginBatch();
        for (int i = 0; i < 1800; ++i) store->WriteInt(RecoveryKey(i), i);
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(OpenStore(dir.Path() / "killed")->Size(), 0u);
}

}  // namespace
}  // namespace engine
