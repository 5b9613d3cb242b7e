// The preference store keeps the player's whole profile: typed values read back exactly, survive
// reopening and a killed game, and a damaged file is kept aside untouched while play goes on.
#include "platform/preference_store.h"

#include <gtest/gtest.h>
#include <signal.h>    // Required for: kill
#include <sys/wait.h>  // Required for: waitpid
#include <unistd.h>    // Required for: fork, pipe

#include <algorithm>
#include <bit>
#include <cfloat>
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

TEST_F(PreferenceStoreFile, KeepsEveryAcknowledgedWriteWhenTheGameIsKilled) {
    // The last kill points come after the helper thread and the writer have folded the log.
    for (const int killAfter : {1, 57, 900, 4000, 9000}) {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " acknowledged writes");
        const fs::path at = dir.Path() / std::to_string(killAfter);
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

struct DamagedCase {
    const char* name;
    std::function<std::string(Log&)> bytes;
};

std::string Patched(Log& log, std::string_view from, std::string_view to) {
    std::string bytes = GoodProfileBytes(log, FillProfile);
    EXPECT_GT(ReplaceAll(bytes, from, to), 0) << "nothing to patch: " << from;
    return bytes;
}

const std::vector<DamagedCase>& DamagedCases() {
    static const std::vector<DamagedCase> cases = {
        {"garbage bytes",
         [](Log&) {
             std::string bytes(16384, '\0');
             std::uint32_t state = 12345;
             for (char& byte : bytes) {
                 state = state * 1664525u + 1013904223u;
                 byte = static_cast<char>(state >> 24);
             }
             return bytes;
         }},
        {"a text file", [](Log&) { return std::string("Gold=1000\nGems=10\n"); }},
        {"a database cut in half",
         [](Log& log) {
             std::string bytes = GoodProfileBytes(log, FillProfile);
             bytes.resize(bytes.size() / 2);
             return bytes;
         }},
        {"a database cut inside its header",
         [](Log& log) { return GoodProfileBytes(log, FillProfile).substr(0, 60); }},
        {"a database whose table is not prefs", [](Log& log) { return Patched(log, "prefs", "other"); }},
        {"a prefs table with other columns",
         [](Log& log) { return Patched(log, "value NOT NULL", "vxlue NOT NULL"); }},
        {"an entry of an unknown type",
         [](Log& log) { return Patched(log, "MarkerKeyint", "MarkerKeyxyz"); }},
        {"a damaged page",
         [](Log& log) {
             std::string bytes = GoodProfileBytes(log, FillProfile);
             for (std::size_t at = std::size_t{4096} * 2; at < std::size_t{4096} * 3; ++at)
                 bytes[at] = static_cast<char>(0xA5);
             return bytes;
         }},
    };
    return cases;
}

TEST_F(PreferenceStoreFile, KeepsADamagedFileAsideUntouchedAndStartsANewProfile) {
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
        EXPECT_NE(report.message.find(asideName), std::string::npos) << report.message;
        EXPECT_TRUE(Logged(asideName));
        EXPECT_EQ(store->Size(), 0u);
        ExpectAbsent(*store, "FirstTimeDatabse");

        store->WriteInt("Gold", 1000);
        store.reset();
        const auto reopened = OpenStore(at);
        EXPECT_FALSE(reopened->Report().recovered);
        EXPECT_EQ(reopened->ReadInt("Gold"), 1000);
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
        // This start finds a good file and backs it up before play changes anything.
        const auto store = OpenStore();
        EXPECT_TRUE(fs::exists(Backup()));
        store->WriteInt("Gold", 999);
        store->WriteText("FirstTimeDatabse", "OK");
    }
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
    EXPECT_NE(store->Report().message.find(backups[0].filename().string()), std::string::npos);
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

}  // namespace
}  // namespace engine
