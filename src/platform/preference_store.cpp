// The preference store: an in-memory copy of the profile that every read is served from, written
// through to `prefs.sqlite` (SQLite, WAL journal) on every change; plus the recovery of a damaged
// profile file, the backup taken at each start, and the data directory.
#include "platform/preference_store.h"

#include <fcntl.h>  // Required for: open
#include <pwd.h>    // Required for: getpwuid_r, when $HOME is not set
#include <sqlite3.h>
#include <unistd.h>  // Required for: close, unlink, getpid

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "platform/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Type = PreferenceStore::Type;
using Value = PreferenceStore::Value;
// Transparent hashing and comparison, so that a read by string_view finds its key without building
// a string. (A hash map reads a full profile's key in about half the time of a sorted map.)
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

constexpr const char* kFileName = "prefs.sqlite";
constexpr const char* kBackupName = "prefs.backup.sqlite";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN "
    "('int','float','text')), value NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// SQLite cannot hold a NaN as a number (it becomes NULL), so a NaN float is kept as this text.
constexpr std::string_view kNanText = "NaN";

// The helper thread folds the log into the file once it holds this many pages (4 KiB each, one or
// two per write), which keeps the log near 4 MiB in normal play. Every time the log starts over
// the writer waits for one sync of the log (a quarter of a millisecond here), so it should not
// start over too often either.
constexpr int kBackgroundCheckpointPages = 1024;
// While the log stays above that size (the helper could not catch up before the writes went on),
// it is asked again after this many more pages rather than after every write.
constexpr int kRequestStepPages = 64;
// Should writes come so fast that the helper never catches up (it can only fold what was written
// before it started), the writer folds the log itself at this size: a rare pause that keeps the
// file bounded whatever the game does.
constexpr int kWriterCheckpointPages = 8192;
// When the log starts over from its beginning, it is cut back to this size.
constexpr long long kLogSizeLimitBytes = 8LL << 20;
// How long opening waits for another game that holds the profile (one that is just closing, say).
constexpr int kBusyTimeoutMs = 1000;

// ---------------------------------------------------------------------------------------------
// SQLite handles

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Every connection goes through "unix-excl": the first one takes a lock on the file that keeps
// other processes out (a second running game cannot write over this one's progress), and from
// then on the connections of this process coordinate in memory instead of taking a file lock
// for each write, which halves the cost of a write.
const char* ProfileVfs() {
    static const char* const name = sqlite3_vfs_find("unix-excl") != nullptr ? "unix-excl" : nullptr;
    return name;
}

// Opens a connection used by one thread at a time; null with the reason in `error` on failure.
Connection OpenConnection(const fs::path& file, int flags, std::string& error) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, ProfileVfs());
    Connection db(raw);
    if (rc != SQLITE_OK) {
        error = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return db;
}

Statement Prepare(sqlite3* db, const char* sql, std::string& error, unsigned flags = 0) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return nullptr;
    }
    return Statement(raw);
}

bool Execute(sqlite3* db, const char* sql, std::string& error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db);
    return false;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int bytes = sqlite3_column_bytes(statement, column);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

// A string_view of an empty string may have no data at all, and SQLite binds a null pointer as
// NULL; an empty key or text must be stored as an empty text instead.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
}

// ---------------------------------------------------------------------------------------------
// Reading a profile file and deciding whether it can be used

struct ProfileContents {
    Connection db;  // still open on the file when it is good, so that the store goes on with it
    ValueMap values;
    std::string problem;  // why the file cannot be used; empty when it is good
    bool inUse = false;   // another running game holds the file
};

// Checks that the prefs table has the columns the store writes; `empty` tells that the database
// holds no table at all. Other tables are left alone.
std::string CheckSchema(sqlite3* db, bool& empty) {
    std::string error;
    Statement tables = Prepare(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", error);
    if (!tables) return error;
    bool anyTable = false;
    bool hasPrefs = false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
        anyTable = true;
        hasPrefs = hasPrefs || ColumnText(tables.get(), 0) == "prefs";
    }
    if (rc != SQLITE_DONE) return sqlite3_errmsg(db);
    // A database without any table is what an interrupted first start leaves: nothing to lose.
    empty = !anyTable;
    if (empty) return {};
    if (!hasPrefs) return "it holds no prefs table";

    struct Column {
        const char* name;
        const char* type;
        int notNull;
        int primaryKey;
    };
    static constexpr Column kColumns[] = {{"key", "TEXT", 0, 1}, {"type", "TEXT", 1, 0}, {"value", "", 1, 0}};
    Statement columns = Prepare(db, "PRAGMA table_info(prefs)", error);
    if (!columns) return error;
    std::size_t count = 0;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        if (count >= std::size(kColumns)) return "the prefs table has extra columns";
        const Column& want = kColumns[count++];
        if (ColumnText(columns.get(), 1) != want.name || ColumnText(columns.get(), 2) != want.type ||
            sqlite3_column_int(columns.get(), 3) != want.notNull ||
            sqlite3_column_int(columns.get(), 5) != want.primaryKey) {
            return fmt::format("the prefs table's column {} is not `{} {}`", count, want.name, want.type);
        }
    }
    if (rc != SQLITE_DONE) return sqlite3_errmsg(db);
    if (count != std::size(kColumns)) return "the prefs table lacks columns";
    return {};
}

// Turns one prefs row into a value; false for a row the store could not have written.
bool ReadRow(sqlite3_stmt* rows, ValueMap& values) {
    if (sqlite3_column_type(rows, 0) != SQLITE_TEXT || sqlite3_column_type(rows, 1) != SQLITE_TEXT)
        return false;
    std::string key = ColumnText(rows, 0);
    const std::string type = ColumnText(rows, 1);
    const int storage = sqlite3_column_type(rows, 2);
    Value value;
    if (type == "int" && storage == SQLITE_INTEGER) {
        const sqlite3_int64 number = sqlite3_column_int64(rows, 2);
        if (number < INT_MIN || number > INT_MAX) return false;
        value = static_cast<int>(number);
    } else if (type == "float" && storage == SQLITE_FLOAT) {
        value = static_cast<float>(sqlite3_column_double(rows, 2));
    } else if (type == "float" && storage == SQLITE_TEXT && ColumnText(rows, 2) == kNanText) {
        value = std::nanf("");
    } else if (type == "text" && storage == SQLITE_TEXT) {
        value = ColumnText(rows, 2);
    } else {
        return false;
    }
    return values.emplace(std::move(key), std::move(value)).second;
}

// Reads a whole profile file without changing it, checking its pages, its schema and every row.
// Until the store takes the connection over, it must not fold a leftover log into the file on
// close: nothing may write into a file that turns out to be damaged.
ProfileContents ReadProfileFile(const fs::path& file) {
    ProfileContents contents;
    const auto unusable = [&](std::string problem) {
        const int code = contents.db ? sqlite3_errcode(contents.db.get()) & 0xff : SQLITE_OK;
        contents.inUse = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        contents.problem = std::move(problem);
        contents.db.reset();
        contents.values.clear();
        return std::move(contents);
    };
    std::string error;
    contents.db = OpenConnection(file, SQLITE_OPEN_READWRITE, error);
    if (!contents.db) return unusable("it cannot be opened: " + error);
    sqlite3* db = contents.db.get();
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // integrity_check rather than quick_check: it also proves that the key index matches the rows,
    // which every write relies on. On a full profile (3,000 keys) it took 7 ms against 5.5 ms for
    // quick_check, once per start.
    Statement check = Prepare(db, "PRAGMA integrity_check(1)", error);
    if (!check) return unusable("it is not a readable database: " + error);
    if (sqlite3_step(check.get()) != SQLITE_ROW) return unusable(sqlite3_errmsg(db));
    if (std::string verdict = ColumnText(check.get(), 0); verdict != "ok") {
        return unusable("the integrity check failed: " + verdict);
    }
    check.reset();

    bool empty = false;
    if (std::string schema = CheckSchema(db, empty); !schema.empty()) return unusable(schema);
    if (empty) return contents;

    Statement rows = Prepare(db, "SELECT key, type, value FROM prefs", error);
    if (!rows) return unusable(error);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        if (!ReadRow(rows.get(), contents.values)) {
            return unusable(fmt::format("the entry '{}' has a bad type or value", ColumnText(rows.get(), 0)));
        }
    }
    if (rc != SQLITE_DONE) return unusable(sqlite3_errmsg(db));
    return contents;
}

[[noreturn]] void ThrowInUse(const fs::path& file) {
    throw std::runtime_error(fmt::format("the profile {} is in use by another running game", file.string()));
}

// ---------------------------------------------------------------------------------------------
// Files of the data directory

bool Exists(const fs::path& file) {
    std::error_code ec;
    return fs::symlink_status(file, ec).type() != fs::file_type::not_found && !ec;
}

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

std::string LocalTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Moves a file that cannot be used, with its -wal and -shm, to a name nothing has yet, so that it is
// never overwritten and can still be looked at (or repaired) later. `stem` is "prefs" or
// "prefs.backup". Returns the new path of the file.
fs::path KeepAside(const fs::path& file, std::string_view stem) {
    const fs::path dir = file.parent_path();
    const std::string stamp = LocalTimestamp();
    fs::path aside;
    for (int n = 0;; ++n) {
        aside = dir / (n == 0 ? fmt::format("{}.damaged-{}.sqlite", stem, stamp)
                              : fmt::format("{}.damaged-{}-{}.sqlite", stem, stamp, n));
        if (!Exists(aside) && !Exists(WithSuffix(aside, "-wal")) && !Exists(WithSuffix(aside, "-shm"))) break;
    }
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        throw std::runtime_error(
            fmt::format("cannot move the damaged profile {} aside: {}", file.string(), ec.message()));
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (Exists(WithSuffix(file, suffix)))
            fs::rename(WithSuffix(file, suffix), WithSuffix(aside, suffix), ec);
    }
    return aside;
}

// Proves the directory can hold the profile: created if missing, and a file can be made in it.
void EnsureWritableDirectory(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        throw std::runtime_error(fmt::format("cannot create the data directory {}: {}", dir.string(),
                                             ec ? ec.message() : "it is not a directory"));
    }
    const fs::path probe = dir / fmt::format(".prefs-write-test-{}", getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw std::runtime_error(fmt::format("cannot write in the data directory {}: {}", dir.string(),
                                             std::generic_category().message(errno)));
    }
    ::close(fd);
    ::unlink(probe.c_str());
}

// Copies the open profile into the backup file. It is written under a temporary name and renamed,
// so that the previous backup stays whole until the new one is.
std::string TakeBackup(sqlite3* source, const fs::path& backup) {
    const fs::path temporary = WithSuffix(backup, ".tmp");
    std::error_code ec;
    fs::remove(temporary, ec);
    fs::remove(WithSuffix(temporary, "-journal"), ec);

    std::string error;
    {
        Connection target = OpenConnection(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
        if (!target) return error;
        sqlite3_backup* copy = sqlite3_backup_init(target.get(), "main", source, "main");
        if (copy == nullptr) return sqlite3_errmsg(target.get());
        const int stepped = sqlite3_backup_step(copy, -1);
        const int finished = sqlite3_backup_finish(copy);
        if (stepped != SQLITE_DONE) return sqlite3_errstr(stepped);
        if (finished != SQLITE_OK) return sqlite3_errstr(finished);
        // The backup is one plain file with no log beside it, whatever mode its source was in.
        if (!Execute(target.get(), "PRAGMA journal_mode=DELETE", error)) return error;
    }
    fs::rename(temporary, backup, ec);
    return ec ? ec.message() : std::string();
}

// ---------------------------------------------------------------------------------------------
// The in-memory store: every read, and the write bookkeeping shared with the file store

static_assert(std::variant_size_v<Value> == 3 && std::is_same_v<std::variant_alternative_t<0, Value>, int> &&
                  std::is_same_v<std::variant_alternative_t<1, Value>, float>,
              "a value's index is its Type");

Type TypeOfValue(const Value& value) {
    return static_cast<Type>(value.index());
}

class MemoryPreferenceStore : public PreferenceStore {
public:
    int ReadInt(std::string_view key) const override {
        const Value* value = Find(key);
        const int* number = value != nullptr ? std::get_if<int>(value) : nullptr;
        return number != nullptr ? *number : 0;
    }
    float ReadFloat(std::string_view key) const override {
        const Value* value = Find(key);
        const float* number = value != nullptr ? std::get_if<float>(value) : nullptr;
        return number != nullptr ? *number : 0.0f;
    }
    std::string ReadText(std::string_view key) const override {
        const Value* value = Find(key);
        const std::string* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
        return text != nullptr ? *text : std::string();
    }

    void WriteInt(std::string_view key, int value) override {
        if (const Value* stored = Assign<int>(key, value)) Persist(key, *stored);
    }
    void WriteFloat(std::string_view key, float value) override {
        if (const Value* stored = Assign<float>(key, value)) Persist(key, *stored);
    }
    void WriteText(std::string_view key, std::string_view value) override {
        if (const Value* stored = Assign<std::string>(key, value)) Persist(key, *stored);
    }

    std::optional<Type> TypeOf(std::string_view key) const override {
        const Value* value = Find(key);
        if (value == nullptr) return std::nullopt;
        return TypeOfValue(*value);
    }
    std::size_t Size() const override { return values_.size(); }
    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        keys.reserve(values_.size());
        for (const auto& entry : values_) keys.push_back(entry.first);
        // The map is unordered; the keys are listed in key order.
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    void Checkpoint() override {}
    const OpenReport& Report() const override { return report_; }

protected:
    MemoryPreferenceStore() = default;
    explicit MemoryPreferenceStore(ValueMap values) : values_(std::move(values)) {}

    // Carries a changed value to the file; the in-memory store has none.
    virtual void Persist(std::string_view /*key*/, const Value& /*value*/) {}
    // Whether the file may differ from memory for this key (a write to it failed), so that a
    // write of the same value must still go to the file.
    virtual bool Unsynced(std::string_view /*key*/) const { return false; }

    const Value* Find(std::string_view key) const {
        const auto it = values_.find(key);
        return it != values_.end() ? &it->second : nullptr;
    }

    ValueMap values_;
    OpenReport report_;

private:
    static bool Same(int a, int b) { return a == b; }
    // Bit by bit, so that -0.0 replaces 0.0 and a NaN equals itself.
    static bool Same(float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    }
    static bool Same(const std::string& a, std::string_view b) { return a == b; }

    // Stores `value` under `key` and returns the stored value, or null when the key already held
    // exactly this value, so that the file need not be touched.
    template <class Stored, class Input>
    const Value* Assign(std::string_view key, const Input& value) {
        const auto it = values_.find(key);
        if (it == values_.end()) return &values_.emplace(std::string(key), Stored(value)).first->second;
        if (auto* old = std::get_if<Stored>(&it->second)) {
            if (Same(*old, value) && !Unsynced(key)) return nullptr;
            *old = value;  // a text reuses its buffer
        } else {
            it->second = Stored(value);
        }
        return &it->second;
    }
};

class InMemoryPreferenceStore final : public MemoryPreferenceStore {};

// ---------------------------------------------------------------------------------------------
// The helper thread that folds the log into the file

// Runs PASSIVE checkpoints on a connection of its own, off the main thread, whenever the writer
// asks. It shares nothing with the store but its wake-up flags, the time of the last commit and
// the pass lock, so it can never race the in-memory values.
//
// A pass waits for the writes to pause first. The log can only start over when a pass has folded
// everything before the next write begins, so a pass in the middle of a burst of writes is wasted;
// and each pass syncs the disk twice, which slows the writes it runs beside.
class LogFolder {
public:
    using Clock = std::chrono::steady_clock;
    // Writes that are this far apart count as a pause (a frame at 60 Hz lasts 16.7 ms).
    static constexpr Clock::duration kQuiet = std::chrono::milliseconds(2);

    explicit LogFolder(Connection db) : db_(std::move(db)), thread_([this] { Run(); }) {}

    ~LogFolder() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    LogFolder(const LogFolder&) = delete;
    LogFolder& operator=(const LogFolder&) = delete;

    // Called by the writer after every commit.
    void NoteCommit() {
        lastCommit_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    }

    // Called by the writer after a commit that leaves the log large; cheap when a pass is already
    // asked for.
    void Request() {
        if (requested_.exchange(true, std::memory_order_acq_rel)) return;
        {
            const std::lock_guard lock(mutex_);
            asked_ = true;
        }
        wake_.notify_one();
    }

    // Held for the length of each pass; the main thread takes it before a checkpoint of its own,
    // since SQLite refuses a second checkpoint while one runs.
    std::mutex& PassMutex() { return passMutex_; }

private:
    void Run() {
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return asked_ || stopping_; });
                for (;;) {
                    if (stopping_) return;
                    const Clock::time_point last{
                        Clock::duration(lastCommit_.load(std::memory_order_relaxed))};
                    const Clock::duration quietFor = Clock::now() - last;
                    if (quietFor >= kQuiet) break;
                    wake_.wait_for(lock, kQuiet - quietFor);
                }
                asked_ = false;
            }
            requested_.store(false, std::memory_order_release);
            const std::lock_guard pass(passMutex_);
            sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
    }

    Connection db_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool asked_ = false;
    bool stopping_ = false;
    std::atomic<bool> requested_{false};
    std::atomic<Clock::rep> lastCommit_{0};
    std::mutex passMutex_;
    std::thread thread_;  // last, so that it starts after everything it uses exists
};

// ---------------------------------------------------------------------------------------------
// The file store

class SqlitePreferenceStore final : public MemoryPreferenceStore {
public:
    // Goes on with `db`, the connection that read `values` from `file`, or, when it is null,
    // creates the file (and its table) and writes `values` into it (from the backup). Null with the
    // reason in `error` when the file cannot be used.
    static std::unique_ptr<SqlitePreferenceStore> Start(const fs::path& file, Connection db, ValueMap values,
                                                        Log& log, std::string& error) {
        auto store =
            std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(std::move(values), log));
        if (!store->Connect(file, std::move(db), error)) return nullptr;
        return store;
    }

    ~SqlitePreferenceStore() override {
        // The helper stops first; closing the last connection then folds the log and removes it.
        folder_.reset();
        upsert_.reset();
    }

    void Checkpoint() override {
        std::unique_lock<std::mutex> pass;
        if (folder_) pass = std::unique_lock(folder_->PassMutex());
        // TRUNCATE also empties the log file, so that a scene load leaves the profile in one file.
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }

    sqlite3* Database() const { return db_.get(); }
    void SetReport(OpenReport report) { report_ = std::move(report); }

private:
    SqlitePreferenceStore(ValueMap values, Log& log) : MemoryPreferenceStore(std::move(values)), log_(log) {}

    bool Connect(const fs::path& file, Connection db, std::string& error) {
        const bool seed = !db;
        db_ = seed ? OpenConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error) : std::move(db);
        if (!db_) return false;
        Statement mode = Prepare(db_.get(), "PRAGMA journal_mode=WAL", error);
        if (!mode) return false;
        if (sqlite3_step(mode.get()) != SQLITE_ROW || ColumnText(mode.get(), 0) != "wal") {
            error = fmt::format("the write-ahead log cannot be used: {}", sqlite3_errmsg(db_.get()));
            return false;
        }
        mode.reset();
        // NORMAL: a commit is in the log (the system's file cache) when it returns, which survives the
        // game being killed; only a power loss can undo the last commits, and never damages the file.
        const std::string pragmas = fmt::format("PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit={}; {}",
                                                kLogSizeLimitBytes, kCreateTable);
        if (!Execute(db_.get(), pragmas.c_str(), error)) return false;
        upsert_ = Prepare(db_.get(), kUpsert, error, SQLITE_PREPARE_PERSISTENT);
        if (!upsert_) return false;

        if (seed && !values_.empty()) {
            if (!Execute(db_.get(), "BEGIN", error)) return false;
            for (const auto& [key, value] : values_) {
                if (!Store(key, value)) {
                    error = sqlite3_errmsg(db_.get());
                    std::string ignored;
                    Execute(db_.get(), "ROLLBACK", ignored);
                    return false;
                }
            }
            if (!Execute(db_.get(), "COMMIT", error)) return false;
        }

        // Our own hook replaces SQLite's automatic checkpoint, which would stall a write for
        // milliseconds every thousand pages.
        sqlite3_wal_hook(db_.get(), &SqlitePreferenceStore::AfterCommit, this);
        std::string folderError;
        Connection folderDb = OpenConnection(file, SQLITE_OPEN_READWRITE, folderError);
        // A connection that has not read the database yet has not opened its log either, and its
        // checkpoints would do nothing.
        if (folderDb && Execute(folderDb.get(), "SELECT count(*) FROM sqlite_schema", folderError)) {
            folder_ = std::make_unique<LogFolder>(std::move(folderDb));
        } else {
            log_.Warning("The profile's log is folded by the writes themselves: " + folderError);
        }
        // From now on closing folds the log into the file, as it should for a file in use.
        sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return true;
    }

    static int AfterCommit(void* self, sqlite3* db, const char* /*schema*/, int pages) {
        auto* store = static_cast<SqlitePreferenceStore*>(self);
        if (store->folder_) store->folder_->NoteCommit();
        if (pages >= kWriterCheckpointPages || (pages >= kBackgroundCheckpointPages && !store->folder_)) {
            std::unique_lock<std::mutex> pass;
            if (store->folder_) pass = std::unique_lock(store->folder_->PassMutex());
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        } else if (pages >= kBackgroundCheckpointPages &&
                   (pages < store->pagesAtRequest_ || pages >= store->pagesAtRequest_ + kRequestStepPages)) {
            store->pagesAtRequest_ = pages;
            store->folder_->Request();
        }
        return SQLITE_OK;
    }

    // One upsert in its own transaction (or in the seeding transaction).
    bool Store(std::string_view key, const Value& value) {
        sqlite3_stmt* upsert = upsert_.get();
        BindText(upsert, 1, key);
        switch (TypeOfValue(value)) {
            case Type::Int:
                sqlite3_bind_text(upsert, 2, "int", 3, SQLITE_STATIC);
                sqlite3_bind_int(upsert, 3, std::get<int>(value));
                break;
            case Type::Float: {
                sqlite3_bind_text(upsert, 2, "float", 5, SQLITE_STATIC);
                const float number = std::get<float>(value);
                if (std::isnan(number)) {
                    BindText(upsert, 3, kNanText);
                } else {
                    sqlite3_bind_double(upsert, 3, static_cast<double>(number));
                }
                break;
            }
            case Type::Text:
                sqlite3_bind_text(upsert, 2, "text", 4, SQLITE_STATIC);
                BindText(upsert, 3, std::get<std::string>(value));
                break;
        }
        const int rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        return rc == SQLITE_DONE;
    }

    void Persist(std::string_view key, const Value& value) override {
        if (Store(key, value)) {
            if (!unsynced_.empty()) {
                if (const auto it = unsynced_.find(key); it != unsynced_.end()) unsynced_.erase(it);
                if (unsynced_.empty()) log_.Warning("Saving the profile works again.");
            }
            return;
        }
        // The game goes on with the value in memory; the key is remembered so that writing it again
        // retries the file even when the value did not change.
        if (unsynced_.empty()) {
            log_.Error(fmt::format("The profile could not be saved ({}); progress from now on may be lost.",
                                   sqlite3_errmsg(db_.get())));
        }
        unsynced_.emplace(key);
    }

    bool Unsynced(std::string_view key) const override {
        return !unsynced_.empty() && unsynced_.find(key) != unsynced_.end();
    }

    Log& log_;
    Connection db_;
    Statement upsert_;
    std::set<std::string, std::less<>> unsynced_;
    int pagesAtRequest_ = 0;  // the log's size when the helper was last asked
    std::unique_ptr<LogFolder> folder_;
};

// The profile file is unusable: keeps it aside, then takes the values of the backup if that is good
// (keeping it aside too if not). Fills the report and logs what happened.
ValueMap Recover(const fs::path& file, const fs::path& backup, const std::string& problem,
                 PreferenceStore::OpenReport& report, Log& log) {
    report.recovered = true;
    report.keptAside = KeepAside(file, "prefs");
    std::string start = "starting a new profile";
    std::string backupNote;
    ValueMap values;
    if (Exists(backup)) {
        ProfileContents contents = ReadProfileFile(backup);
        if (contents.inUse) ThrowInUse(backup);
        if (contents.problem.empty()) {
            values = std::move(contents.values);
            report.fromBackup = true;
            start = "starting from the last backup";
        } else {
            const fs::path backupAside = KeepAside(backup, "prefs.backup");
            backupNote = fmt::format(" The backup could not be read either and was kept aside as {}.",
                                     backupAside.filename().string());
            log.Error(
                fmt::format("The profile backup {} is unusable ({}).", backup.string(), contents.problem));
        }
    }
    report.message = fmt::format("The saved profile could not be read and was kept aside as {}; {}.{}",
                                 report.keptAside.filename().string(), start, backupNote);
    log.Error(fmt::format("{} ({}: {})", report.message, file.string(), problem));
    return values;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& dir, Log& log) {
    EnsureWritableDirectory(dir);
    const fs::path file = dir / kFileName;
    const fs::path backup = dir / kBackupName;

    OpenReport report;
    ProfileContents contents;
    if (Exists(file)) {
        contents = ReadProfileFile(file);
        if (contents.inUse) ThrowInUse(file);
        if (!contents.problem.empty()) contents.values = Recover(file, backup, contents.problem, report, log);
    }
    // The backup is taken only from a file that passed every check, before play changes anything.
    const bool goodFile = contents.db != nullptr;

    std::string error;
    std::unique_ptr<SqlitePreferenceStore> store =
        SqlitePreferenceStore::Start(file, std::move(contents.db), std::move(contents.values), log, error);
    if (!store && goodFile) {
        // The file reads well but cannot be written (made read-only, say): it is treated like a
        // damaged one, so that play is still saved.
        ValueMap values = Recover(file, backup, error, report, log);
        store = SqlitePreferenceStore::Start(file, nullptr, std::move(values), log, error);
    } else if (store && goodFile) {
        if (std::string failed = TakeBackup(store->Database(), backup); !failed.empty()) {
            log.Warning(
                fmt::format("The profile backup {} could not be written: {}", backup.string(), failed));
        }
    }
    if (!store) {
        throw std::runtime_error(fmt::format("cannot write the profile {}: {}", file.string(), error));
    }
    store->SetReport(std::move(report));
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
    return std::make_unique<InMemoryPreferenceStore>();
}

fs::path DefaultDataDirectory() {
    const auto variable = [](const char* name) -> const char* {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0' ? value : nullptr;
    };
    if (const char* data = variable("MONSTER_ISLES_DATA")) return fs::path(data);
    if (const char* xdg = variable("XDG_DATA_HOME")) return fs::path(xdg) / "monster-isles";
    fs::path home;
    if (const char* value = variable("HOME")) {
        home = value;
    } else {
        passwd entry{};
        passwd* found = nullptr;
        char buffer[4096];
        if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
            home = found->pw_dir;
        }
    }
    return home / ".local" / "share" / "monster-isles";
}

}  // namespace engine
