// The preference store: an in-memory copy of the profile that every read is served from, written
// through to `prefs.sqlite` (SQLite, WAL journal) on every change; the recovery of a damaged or
// missing profile file, the backups, the writes that could not be saved, and the data directory.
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
#include <fstream>
#include <limits>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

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
// two per write) and starts it over in the next gap between the writes, which keeps the log near
// 4 MiB in normal play. A fold to the end and the start-over cost three syncs of the disk, so the
// log should not start over much more often either.
constexpr int kBackgroundCheckpointPages = 1024;
// While the log stays above that size (the helper could not catch up before the writes went on),
// it is asked again after this many more pages rather than after every write.
constexpr int kRequestStepPages = 64;
// Above this size the helper stops waiting for a gap that the fold and the start-over fit in: it
// folds in every gap, and within a long burst it closes in on the end of the log (see below). A
// larger log would slow every write: each looks its pages up in the log's index, whose chains grow
// with the log.
constexpr int kBusyLogPages = 1536;
// A pass can only fold what was written before it began, so under an unbroken stream of writes the
// log never starts over by itself. The helper then runs passes back to back: each folds what came
// during the one before, and its syncs cover only those pages. Once a pass leaves no more than this
// many pages behind, the helper asks the writer for one last short pass (a small sync of each file)
// after its next commit, which reaches the end of the log; the write after that starts it over.
constexpr int kLastStepPages = 96;
// Passes that do not close in on the end this far (the writes outrun the syncs) end in the last
// step all the same: each pass leaves behind what came during the one before, which stays small.
constexpr int kMostClosingPasses = 6;
// At this size the writer folds the whole log itself: a pause of a few syncs that keeps the file
// bounded should the helper not keep up at all.
constexpr int kWriterCheckpointPages = 8192;
// The log file keeps its length when the log starts over (SQLite's journal_size_limit stays off):
// cutting a 32 MiB log back held the writer for 17 ms here, and the next run would only grow it
// again. The writer's fold bounds it, and every scene load empties it.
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

// SQLite's own busy wait sleeps a whole millisecond and more at its first try; the store's two
// connections only ever wait for each other's short steps, so they look again every 20 us (up to
// the same second in all).
int WaitBriefly(void* /*unused*/, int tries) {
    constexpr int kStepMicros = 20;
    if (tries >= kBusyTimeoutMs * 1000 / kStepMicros) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(kStepMicros));
    return 1;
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
    sqlite3_busy_handler(raw, &WaitBriefly, nullptr);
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

static_assert(std::variant_size_v<Value> == 3 && std::is_same_v<std::variant_alternative_t<0, Value>, int> &&
                  std::is_same_v<std::variant_alternative_t<1, Value>, float>,
              "a value's index is its Type");

Type TypeOfValue(const Value& value) {
    return static_cast<Type>(value.index());
}

// Binds one row (key, type, value) to the parameters 1 to 3 of `statement`; the value must outlive
// the step.
bool BindRow(sqlite3_stmt* statement, std::string_view key, const Value& value) {
    BindText(statement, 1, key);
    switch (TypeOfValue(value)) {
        case Type::Int:
            sqlite3_bind_text(statement, 2, "int", 3, SQLITE_STATIC);
            sqlite3_bind_int(statement, 3, std::get<int>(value));
            break;
        case Type::Float: {
            sqlite3_bind_text(statement, 2, "float", 5, SQLITE_STATIC);
            const float number = std::get<float>(value);
            if (std::isnan(number)) {
                BindText(statement, 3, kNanText);
            } else {
                sqlite3_bind_double(statement, 3, static_cast<double>(number));
            }
            break;
        }
        case Type::Text:
            sqlite3_bind_text(statement, 2, "text", 4, SQLITE_STATIC);
            BindText(statement, 3, std::get<std::string>(value));
            break;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reading a profile file and deciding whether it can be used

// Where a profile comes from: a random id and the time it was first created, kept in a table of
// their own beside prefs. Backups carry both; a profile from before this table counts as born at 0,
// older than any other.
struct Lineage {
    std::int64_t id = 0;
    std::int64_t born = 0;
};

// A new profile's lineage; `born` is 0 for a profile from before lineages.
Lineage NewLineage(std::time_t born) {
    std::random_device random;
    const std::uint64_t id = (std::uint64_t{random()} << 32 | random()) >> 1;
    return {static_cast<std::int64_t>(id), static_cast<std::int64_t>(born)};
}

constexpr const char* kCreateLineage =
    "CREATE TABLE IF NOT EXISTS profile(id INTEGER NOT NULL, born INTEGER NOT NULL)";

enum class FileState {
    Good,     // the checks passed and the profile holds tables
    Empty,    // no tables at all (or zero bytes): what an interrupted first start leaves
    Damaged,  // it cannot be used as it is
    InUse,    // another running game holds it
};

struct ProfileContents {
    Connection db;  // still open on the file when it is good, so that the store goes on with it
    ValueMap values;
    FileState state = FileState::Good;
    std::string problem;  // why the file cannot be used; empty when it is good
    Lineage lineage;
    bool hasLineage = false;
};

// Checks that the prefs table has the columns the store writes; `empty` tells that the database
// holds no table at all. Other tables are left alone.
std::string CheckSchema(sqlite3* db, bool& empty, bool& hasLineage) {
    std::string error;
    Statement tables = Prepare(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", error);
    if (!tables) return error;
    bool anyTable = false;
    bool hasPrefs = false;
    hasLineage = false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
        anyTable = true;
        const std::string name = ColumnText(tables.get(), 0);
        hasPrefs = hasPrefs || name == "prefs";
        hasLineage = hasLineage || name == "profile";
    }
    if (rc != SQLITE_DONE) return sqlite3_errmsg(db);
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
bool ReadRow(sqlite3_stmt* rows, ValueMap& values, int first = 0) {
    if (sqlite3_column_type(rows, first) != SQLITE_TEXT ||
        sqlite3_column_type(rows, first + 1) != SQLITE_TEXT)
        return false;
    std::string key = ColumnText(rows, first);
    const std::string type = ColumnText(rows, first + 1);
    const int at = first + 2;
    const int storage = sqlite3_column_type(rows, at);
    Value value;
    if (type == "int" && storage == SQLITE_INTEGER) {
        const sqlite3_int64 number = sqlite3_column_int64(rows, at);
        if (number < INT_MIN || number > INT_MAX) return false;
        value = static_cast<int>(number);
    } else if (type == "float" && storage == SQLITE_FLOAT) {
        value = static_cast<float>(sqlite3_column_double(rows, at));
    } else if (type == "float" && storage == SQLITE_TEXT && ColumnText(rows, at) == kNanText) {
        value = std::nanf("");
    } else if (type == "text" && storage == SQLITE_TEXT) {
        value = ColumnText(rows, at);
    } else {
        return false;
    }
    return values.emplace(std::move(key), std::move(value)).second;
}

bool ReadLineage(sqlite3* db, Lineage& lineage) {
    std::string error;
    Statement row = Prepare(db, "SELECT id, born FROM profile LIMIT 1", error);
    if (!row || sqlite3_step(row.get()) != SQLITE_ROW) return false;
    lineage.id = sqlite3_column_int64(row.get(), 0);
    lineage.born = sqlite3_column_int64(row.get(), 1);
    return true;
}

// Reads a whole profile file without changing it, checking its pages, its schema and every row.
// Until the store takes the connection over, it must not fold a leftover log into the file on
// close: nothing may write into a file that turns out to be damaged. `readOnly` opens a copy that
// is only looked at.
ProfileContents ReadProfileFile(const fs::path& file, bool readOnly = false) {
    ProfileContents contents;
    const auto unusable = [&](std::string problem) {
        const int code = contents.db ? sqlite3_errcode(contents.db.get()) & 0xff : SQLITE_OK;
        contents.state = code == SQLITE_BUSY || code == SQLITE_LOCKED ? FileState::InUse : FileState::Damaged;
        contents.problem = std::move(problem);
        contents.db.reset();
        contents.values.clear();
        return std::move(contents);
    };
    std::error_code ec;
    if (fs::file_size(file, ec) == 0 && !ec) {
        contents.state = FileState::Empty;
        return contents;
    }
    std::string error;
    contents.db = OpenConnection(file, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, error);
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
    if (std::string schema = CheckSchema(db, empty, contents.hasLineage); !schema.empty()) {
        return unusable(schema);
    }
    if (empty) {
        contents.state = FileState::Empty;
        contents.db.reset();
        return contents;
    }
    if (contents.hasLineage) contents.hasLineage = ReadLineage(db, contents.lineage);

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

// What can still be read from a damaged file: every row of the prefs table that reads well, row
// by row in rowid order. A row on a damaged page stops the scan; it goes on from the next rowid
// that can be reached, probing ever further ahead, so one bad page costs only its own rows.
struct Salvage {
    ValueMap values;
    Lineage lineage;
    bool hasLineage = false;
};

Salvage SalvageRows(const fs::path& file) {
    Salvage salvage;
    std::string error;
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, ProfileVfs());
    Connection db(raw);
    if (rc != SQLITE_OK) return salvage;
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Lets the schema load even when a table's pages lie past the end of a cut file; the connection
    // is read-only, so nothing can be written through it.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    bool empty = false;
    bool hasLineage = false;
    if (!CheckSchema(raw, empty, hasLineage).empty() || empty) return salvage;
    if (hasLineage) salvage.hasLineage = ReadLineage(raw, salvage.lineage);

    Statement rows = Prepare(
        raw, "SELECT rowid, key, type, value FROM prefs NOT INDEXED WHERE rowid >= ?1 ORDER BY rowid", error);
    if (!rows) return salvage;
    constexpr sqlite3_int64 kLastRowid = std::numeric_limits<sqlite3_int64>::max();
    sqlite3_int64 from = std::numeric_limits<sqlite3_int64>::min();
    sqlite3_int64 jump = 0;
    for (;;) {
        sqlite3_bind_int64(rows.get(), 1, from);
        bool any = false;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
            any = true;
            const sqlite3_int64 rowid = sqlite3_column_int64(rows.get(), 0);
            ReadRow(rows.get(), salvage.values, 1);  // a row of a bad type is left out
            if (rowid == kLastRowid) break;
            from = rowid + 1;
        }
        sqlite3_reset(rows.get());
        if (step == SQLITE_DONE || step == SQLITE_ROW) break;
        // A damaged page: first the very next rowid, then ever further ahead while the landing
        // place is damaged too. The store's own rowids count up from 1.
        jump = any ? 0 : std::max<sqlite3_int64>(1, jump * 2);
        if (from < 0) from = 0;
        if (from > kLastRowid - jump || jump > (sqlite3_int64{1} << 40)) break;
        from += jump;
    }
    return salvage;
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

// The rolling backups taken at scene loads: prefs.backup.1.sqlite is the newest.
fs::path RollingBackup(const fs::path& dir, int slot) {
    return dir / fmt::format("prefs.backup.{}.sqlite", slot);
}

// Makes a rename or a new file in the directory survive a power loss.
void SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A name nothing has yet, `dir/{stem}.{what}-{stamp}[-n]{extension}`, with no -wal or -shm either.
fs::path FreeName(const fs::path& dir, std::string_view stem, std::string_view what,
                  std::string_view extension) {
    const std::string stamp = LocalTimestamp();
    for (int n = 0;; ++n) {
        fs::path name = dir / (n == 0 ? fmt::format("{}.{}-{}{}", stem, what, stamp, extension)
                                      : fmt::format("{}.{}-{}-{}{}", stem, what, stamp, n, extension));
        if (!Exists(name) && !Exists(WithSuffix(name, "-wal")) && !Exists(WithSuffix(name, "-shm")))
            return name;
    }
}

// Keeps a file that cannot be used, with its -wal and -shm, under a name nothing has yet, so that
// it is never overwritten and can still be looked at (or repaired) later. `stem` is "prefs" or
// "prefs.backup". With `stay` the file keeps its own name too (a second link), so that the caller
// can replace it in one step; otherwise it is moved. Returns the new path of the file.
fs::path KeepAside(const fs::path& file, std::string_view stem, bool stay = false) {
    fs::path aside = FreeName(file.parent_path(), stem, "damaged", ".sqlite");
    const auto keep = [&](const fs::path& from, const fs::path& to) {
        if (stay && ::link(from.c_str(), to.c_str()) == 0) return std::error_code();
        std::error_code ec;
        if (stay) {
            fs::copy_file(from, to, ec);
        } else {
            fs::rename(from, to, ec);
        }
        return ec;
    };
    if (const std::error_code ec = keep(file, aside)) {
        throw std::runtime_error(
            fmt::format("cannot keep the damaged profile {} aside: {}", file.string(), ec.message()));
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (Exists(WithSuffix(file, suffix))) keep(WithSuffix(file, suffix), WithSuffix(aside, suffix));
    }
    SyncDirectory(file.parent_path());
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

[[noreturn]] void ThrowInUse(const fs::path& file) {
    throw std::runtime_error(fmt::format("the profile {} is in use by another running game", file.string()));
}

// The database header says whether the file was last written in WAL mode (2) or with a rollback
// journal (1). Backups and recovered profiles are written with a rollback journal; a log beside
// such a file was left by the file it replaced.
bool InRollbackMode(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[20] = {};
    if (!in.read(header, sizeof header)) return false;
    return header[18] == 1 && header[19] == 1;
}

// A leftover log (from a killed game) is applied when the file is read. One that does not belong to
// the file would write another profile's pages into it: it is set aside instead when the file
// says so, or when the file alone is a good profile and with the log it is a different one or a
// damaged one. Returns the set-aside name, or nothing.
std::optional<fs::path> SetAsideForeignLog(const fs::path& file, Log& log) {
    const fs::path wal = WithSuffix(file, "-wal");
    std::error_code ec;
    if (fs::file_size(wal, ec) == 0 || ec) return std::nullopt;

    std::string why;
    if (InRollbackMode(file)) {
        why = "the file was written without a log";
    } else {
        // The file alone, looked at in a copy so that nothing touches the real log.
        const fs::path alone = WithSuffix(file, ".alone");
        fs::copy_file(file, alone, fs::copy_options::overwrite_existing, ec);
        if (ec) return std::nullopt;
        ProfileContents byItself = ReadProfileFile(alone, true);
        byItself.db.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(WithSuffix(alone, suffix), ec);
        if (byItself.state != FileState::Good) return std::nullopt;
        ProfileContents withLog = ReadProfileFile(file, true);
        if (withLog.state == FileState::InUse) return std::nullopt;
        if (withLog.state != FileState::Good) {
            why = "with it the file cannot be read: " + withLog.problem;
        } else if (byItself.hasLineage &&
                   (!withLog.hasLineage || withLog.lineage.id != byItself.lineage.id)) {
            why = "it holds another profile";
        } else {
            return std::nullopt;
        }
    }
    const fs::path aside = FreeName(file.parent_path(), "prefs", "foreign", ".sqlite-wal");
    fs::rename(wal, aside, ec);
    if (ec) return std::nullopt;
    fs::remove(WithSuffix(file, "-shm"), ec);
    SyncDirectory(file.parent_path());
    log.Error(fmt::format("The log beside the profile {} does not belong to it ({}); it was set aside as {}.",
                          file.string(), why, aside.string()));
    return aside;
}

// Writes a whole profile into `file`, which must not exist, with a rollback journal and a full sync,
// so that once this returns the file is complete on the disk.
std::string WriteProfileFile(const fs::path& file, const ValueMap& values, const Lineage& lineage) {
    std::string error;
    Connection db = OpenConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!db) return error;
    if (!Execute(db.get(), "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; BEGIN", error)) return error;
    if (!Execute(db.get(), kCreateTable, error) || !Execute(db.get(), kCreateLineage, error)) return error;
    Statement insert = Prepare(db.get(), "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", error);
    Statement born = Prepare(db.get(), "INSERT INTO profile(id, born) VALUES(?1, ?2)", error);
    if (!insert || !born) return error;
    sqlite3_bind_int64(born.get(), 1, lineage.id);
    sqlite3_bind_int64(born.get(), 2, lineage.born);
    if (sqlite3_step(born.get()) != SQLITE_DONE) return sqlite3_errmsg(db.get());
    for (const auto& [key, value] : values) {
        if (!BindRow(insert.get(), key, value) || sqlite3_step(insert.get()) != SQLITE_DONE) {
            return sqlite3_errmsg(db.get());
        }
        sqlite3_reset(insert.get());
    }
    insert.reset();
    born.reset();
    if (!Execute(db.get(), "COMMIT", error)) return error;
    return {};
}

// Reads the lineage of a backup file, or nothing when it cannot be read.
std::optional<Lineage> BackupLineage(const fs::path& file) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK) return std::nullopt;
    Lineage lineage;
    bool empty = false;
    bool hasLineage = false;
    if (!CheckSchema(raw, empty, hasLineage).empty() || empty) return std::nullopt;
    if (hasLineage) ReadLineage(raw, lineage);
    return lineage;
}

// Copies the database of `source` (a connection of the helper thread, which may have a read
// transaction open on the moment to copy) into `backup`. It is written under a temporary name and
// renamed, so that the previous backup stays whole until the new one is.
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
    if (ec) return ec.message();
    SyncDirectory(backup.parent_path());
    return {};
}

// ---------------------------------------------------------------------------------------------
// The in-memory store: every read, and the write bookkeeping shared with the file store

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
    std::optional<std::uint64_t> Revision() const override { return revision_; }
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
        if (it == values_.end()) {
            ++revision_;
            return &values_.emplace(std::string(key), Stored(value)).first->second;
        }
        if (auto* old = std::get_if<Stored>(&it->second)) {
            if (Same(*old, value) && !Unsynced(key)) return nullptr;
            *old = value;  // a text reuses its buffer
        } else {
            it->second = Stored(value);
        }
        ++revision_;
        return &it->second;
    }

    std::uint64_t revision_ = 0;
};

class InMemoryPreferenceStore final : public MemoryPreferenceStore {};

// ---------------------------------------------------------------------------------------------
// The helper thread that folds the log into the file and takes the backups

// Keeps the helper's one write (the start-over) and the game's transactions apart without SQLite's
// busy wait, which sleeps at least 20 us a look. The helper only ever tries it: while the game
// writes, that write starts the log over itself. A write that finds the helper writing looks again
// rather than sleeping: it waits for one sync, and a thread put to sleep woke up to half a
// millisecond after it ended. The writer's side is `lock` / `unlock` (one transaction).
class WriteGate {
public:
    void lock() {
        for (;;) {
            while (held_.load()) std::this_thread::yield();
            // Each side says what it does before it looks at the other, so they never both go on.
            writing_.store(true);
            if (!held_.load()) return;
            writing_.store(false);
        }
    }
    void unlock() { writing_.store(false); }

    // The helper's side: holds only when no transaction is under way.
    bool TryHold() {
        held_.store(true);
        if (!writing_.load()) return true;
        held_.store(false);
        return false;
    }
    void Release() { held_.store(false); }

private:
    std::atomic<bool> writing_{false};  // the writer is in a transaction
    std::atomic<bool> held_{false};     // the helper writes, or is about to
};

// Runs PASSIVE checkpoints and backups on a connection of its own, off the main thread, whenever
// the writer asks. It shares nothing with the store but its wake-up flags, a few counters and the
// pass lock, so it can never race the in-memory values.
//
// Below the writer's own fold (see AfterCommit) the writer waits for no sync of the disk but one:
// the log starts over from its beginning once it is wholly folded, and the write that starts it
// syncs the new log's header (which keeps a power loss from mixing the old log with the new). The
// helper makes that write itself, right after a pass that folded the whole log, so that it falls in
// a gap of the writes; the game's next write waits at most for the rest of that one sync. Only a
// pass that begins in a gap can reach the end of the log, so passes start when a gap begins.
//
// Writes that leave no gap at all are closed in on by passes back to back, and the last short pass
// is the writer's own: no write can come between it and the end of the log, and the game's thread
// does not wait for the helper's to be given a processor on a busy machine.
class LogFolder {
public:
    using Clock = std::chrono::steady_clock;
    // No write for this long is a gap between bursts (writes within a burst come some 15 us apart).
    static constexpr Clock::duration kGap = std::chrono::microseconds(100);
    // A large log is folded at the first moment of a gap, while the rest of the gap is still ahead.
    static constexpr Clock::duration kGapStart = std::chrono::microseconds(300);
    // No write for this long (or longer than the usual gap) is a pause (a frame at 60 Hz lasts 16.7 ms).
    static constexpr Clock::duration kQuiet = std::chrono::milliseconds(2);
    // Gaps longer than this count as this long in the usual gap.
    static constexpr Clock::duration kGapCap = std::chrono::milliseconds(50);

    enum class Backup { Start, Rolling };
    static constexpr int kRollingBackups = 3;

    // A backup to take: `moment` is a connection of its own holding a read transaction on the
    // moment to copy, opened by the main thread when it asked.
    struct Job {
        Backup kind;
        Connection moment;
    };

    // `dir` holds the backups.
    LogFolder(Connection db, fs::path dir) : db_(std::move(db)), dir_(std::move(dir)) {
        sqlite3_wal_hook(db_.get(), &LogFolder::AfterOwnCommit, this);
        thread_ = std::thread([this] { Run(); });
    }

    ~LogFolder() { Finish(); }

    // Takes the backups still asked for, then stops the thread.
    void Finish() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

    LogFolder(const LogFolder&) = delete;
    LogFolder& operator=(const LogFolder&) = delete;

    // Called by the writer after every commit, with the log's size in pages.
    void NoteCommit(int pages) {
        const Clock::rep now = Clock::now().time_since_epoch().count();
        const Clock::rep gap = now - lastCommit_.exchange(now, std::memory_order_relaxed);
        // The usual gap between bursts, which a fold and a start-over should fit in; a long pause
        // (a scene load, say) counts as a short one.
        if (gap >= Clock::duration(kGap).count()) {
            const Clock::rep usual = usualGap_.load(std::memory_order_relaxed);
            const Clock::rep capped = std::min(gap, Clock::duration(kGapCap).count());
            usualGap_.store(usual + (capped - usual) / 4, std::memory_order_relaxed);
        }
        logPages_.store(pages, std::memory_order_relaxed);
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

    // Asks for a backup of the moment `moment` holds. A backup of the same kind already waiting
    // covers a moment just before.
    void RequestBackup(Backup kind, Connection moment) {
        {
            const std::lock_guard lock(mutex_);
            const auto same = [kind](const Job& job) { return job.kind == kind; };
            if (std::find_if(jobs_.begin(), jobs_.end(), same) != jobs_.end()) return;
            jobs_.push_back({kind, std::move(moment)});
        }
        wake_.notify_one();
    }

    // What went wrong with backups since the last call, for the main thread's log.
    std::vector<std::string> TakeWarnings() {
        const std::lock_guard lock(mutex_);
        return std::exchange(warnings_, {});
    }

    // Held for the length of each pass; the main thread takes it before a checkpoint of its own,
    // since SQLite refuses a second checkpoint while one runs.
    std::mutex& PassMutex() { return passMutex_; }
    // Held by the writer for each transaction, and by the helper for its start-over.
    WriteGate& Gate() { return writeGate_; }
    // Called by the writer after each commit: true once, when the helper has closed in on the end of
    // a log that the writes leave no gap in and the writer should fold the few pages left.
    bool TakeLastStep() {
        return lastStep_.load(std::memory_order_relaxed) &&
               lastStep_.exchange(false, std::memory_order_acq_rel);
    }

private:
    void Run() {
        for (;;) {
            std::vector<Job> jobs;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return asked_ || stopping_ || !jobs_.empty(); });
                jobs.swap(jobs_);
                // Backups asked for before the store closed are still taken.
                if (jobs.empty()) {
                    for (;;) {
                        if (stopping_) return;
                        const Clock::duration wait = UntilPass();
                        if (wait <= Clock::duration::zero()) break;
                        wake_.wait_for(lock, wait);
                    }
                    asked_ = false;
                }
            }
            if (!jobs.empty()) {
                for (Job& job : jobs) TakeOne(job);
                continue;
            }
            requested_.store(false, std::memory_order_release);
            // A last step still asked for when the writes paused: the helper folds in the pause itself.
            lastStep_.store(false, std::memory_order_relaxed);
            bool writtenMeanwhile = false;
            int foldedFrames = 0;
            {
                const std::lock_guard pass(passMutex_);
                const Clock::time_point began = Clock::now();
                int logFrames = 0;
                sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                          &foldedFrames);
                const Clock::time_point folded = Clock::now();
                // With no write since the pass began, it folded the whole log: it starts over now,
                // before the game's next write would have to.
                writtenMeanwhile = LastCommit() >= began;
                if (logFrames > 0 && foldedFrames == logFrames && !writtenMeanwhile && StartLogOver()) {
                    const Clock::time_point restarted = Clock::now();
                    foldCost_ = Expected(foldCost_, folded - began);
                    restartCost_ = Expected(restartCost_, restarted - folded);
                }
            }
            const int pages = logPages_.load(std::memory_order_relaxed);
            bool lastStep = false;
            if (!writtenMeanwhile || pages < kBusyLogPages) {
                closingPasses_ = 0;
            } else if (pages - foldedFrames <= kLastStepPages || ++closingPasses_ >= kMostClosingPasses) {
                closingPasses_ = 0;
                AskForLastStep();
                lastStep = true;
            }
            // Still large because the writes went on: fold again, or, once the writer is asked for the
            // last step, look again should the writes pause first. (Otherwise the writer asks again
            // should the log stay large.)
            if (lastStep || (writtenMeanwhile &&
                             logPages_.load(std::memory_order_relaxed) >= kBackgroundCheckpointPages)) {
                const std::lock_guard lock(mutex_);
                asked_ = true;
            }
        }
    }

    // The last step of closing in on the end of a log that the writes never leave a gap in. What the
    // passes before copied into the file, and the log's pages written since, go to the disk while
    // the writes go on (the log twice: its first sync takes long enough for a good many writes), so
    // that the writer's pass finds little left to sync; then the writer is asked to make it. That
    // write waits for the pass, and the next one starts the log over: one sync of the new header.
    void AskForLastStep() {
        const fs::path file = dir_ / kFileName;
        Settle(file);
        Settle(WithSuffix(file, "-wal"));
        Settle(WithSuffix(file, "-wal"));
        lastStep_.store(true, std::memory_order_release);
    }

    // Syncs what was written to `file` so far, on a descriptor of the helper's own, while the writes
    // go on.
    static void Settle(const fs::path& file) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        ::fdatasync(fd);
        ::close(fd);
    }

    // How long to wait before the next pass; none when it should start now. A pass that may fold
    // the whole log (and start it over) starts only at the beginning of a gap that is expected to
    // hold it, measured from the gaps so far and the last passes, so that the game's next write
    // does not wait for the syncs. A log that grows large anyway is folded by passes back to back
    // until it starts over.
    Clock::duration UntilPass() const {
        constexpr Clock::duration kNow = Clock::duration::zero();
        const Clock::time_point now = Clock::now();
        const Clock::duration quietFor = now - LastCommit();
        const bool large = logPages_.load(std::memory_order_relaxed) >= kBusyLogPages;
        // While the writer is asked for the last step, no pass of the helper's gets in its way, unless
        // the writes pause (a mere gap may be the writer put aside for a moment on a busy machine).
        if (lastStep_.load(std::memory_order_relaxed)) return quietFor < kQuiet ? kQuiet - quietFor : kNow;
        // A large log is closed in on by passes back to back (see Run).
        const Clock::duration untilBusyPass = large ? kNow : Clock::duration::max();
        if (untilBusyPass <= kNow) return kNow;
        if (quietFor < kGap) return std::min(kGap - quietFor, untilBusyPass);
        const Clock::duration usualGap{usualGap_.load(std::memory_order_relaxed)};
        if (quietFor + foldCost_ + restartCost_ <= usualGap) return kNow;
        // A gap longer than the usual ones is a pause in the writes.
        const Clock::duration pause = std::max(kQuiet, usualGap);
        if (quietFor >= pause) return kNow;
        if (!large) return pause - quietFor;
        if (quietFor <= kGapStart) return kNow;
        // Looked at often, so that the beginning of the next gap is not missed.
        return std::min({kGap, pause - quietFor, untilBusyPass});
    }

    // What a step is expected to take: the last time it took, or a little less than the longest
    // recent time, whichever is longer, so that one slow sync counts for a while.
    static Clock::duration Expected(Clock::duration expected, Clock::duration took) {
        return std::max(took, expected - expected / 8);
    }

    Clock::time_point LastCommit() const {
        return Clock::time_point{Clock::duration(lastCommit_.load(std::memory_order_relaxed))};
    }

    // Everything is folded and the writes pause: the helper makes the one write that starts the log
    // over itself, so that the sync of the new log's header falls on this thread rather than on the
    // game's next write. The write lock is held for that sync alone. A writer holding the gate is
    // writing right now, and that write starts the log over: the helper leaves it to it (it takes
    // the gate after the pass lock, so it must not wait for it). False when it did not write.
    bool StartLogOver() {
        if (!writeGate_.TryHold()) return false;
        const struct Release {
            WriteGate& gate;
            ~Release() { gate.Release(); }
        } release{writeGate_};
        std::string error;
        if (!Execute(db_.get(), "BEGIN IMMEDIATE", error)) return false;
        // A write must change a page: SQLite leaves a page that is written over with the same
        // bytes untouched. The lineage is turned over and back, so it ends as it was.
        if (!Execute(db_.get(), "UPDATE profile SET born = ~born; UPDATE profile SET born = ~born; COMMIT",
                     error)) {
            Execute(db_.get(), "ROLLBACK", error);
            return false;
        }
        return true;
    }

    // The helper's own commits report the log's size too, so that a log it started over counts as
    // small before the game writes again.
    static int AfterOwnCommit(void* self, sqlite3* /*db*/, const char* /*schema*/, int pages) {
        static_cast<LogFolder*>(self)->logPages_.store(pages, std::memory_order_relaxed);
        return SQLITE_OK;
    }

    void TakeOne(Job& job) {
        std::string failed;
        const fs::path start = dir_ / kBackupName;
        if (job.kind == Backup::Start) {
            failed = TakeBackup(job.moment.get(), start);
        } else {
            const fs::path next = dir_ / "prefs.backup.next.sqlite";
            failed = TakeBackup(job.moment.get(), next);
            if (failed.empty()) {
                // The oldest drops out; the others move one place down.
                std::error_code ec;
                for (int slot = kRollingBackups - 1; slot >= 1; --slot) {
                    const fs::path from = RollingBackup(dir_, slot);
                    if (Exists(from)) fs::rename(from, RollingBackup(dir_, slot + 1), ec);
                }
                fs::rename(next, RollingBackup(dir_, 1), ec);
                if (ec) failed = ec.message();
                SyncDirectory(dir_);
            }
        }
        job.moment.reset();  // ends its read transaction
        if (!failed.empty()) {
            const std::lock_guard lock(mutex_);
            warnings_.push_back(
                fmt::format("A profile backup in {} could not be written: {}", dir_.string(), failed));
        }
    }

    Connection db_;
    fs::path dir_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Job> jobs_;
    std::vector<std::string> warnings_;
    bool asked_ = false;
    bool stopping_ = false;
    std::atomic<bool> requested_{false};
    std::atomic<Clock::rep> lastCommit_{0};
    std::atomic<Clock::rep> usualGap_{0};
    std::atomic<int> logPages_{0};
    std::atomic<bool> lastStep_{false};  // the writer is asked for the last step
    // Helper thread only: how many passes have closed in on the end of a large log, and how long a
    // whole fold and a start-over take.
    int closingPasses_ = 0;
    Clock::duration foldCost_ = std::chrono::microseconds(500);
    Clock::duration restartCost_ = std::chrono::microseconds(500);
    std::mutex passMutex_;
    WriteGate writeGate_;
    std::thread thread_;  // last, so that it starts after everything it uses exists
};

// ---------------------------------------------------------------------------------------------
// The file store

class SqlitePreferenceStore final : public MemoryPreferenceStore {
public:
    struct Setup {
        bool startBackup = false;    // a backup of the file as opened is taken
        bool rollingBackups = true;  // the profile is no younger than the backups it would push out
    };

    // Goes on with `db`, the connection that read `values` from `file`, or, when it is null,
    // creates the file (and its tables) and writes `values` into it. Null with the reason in
    // `error` when the file cannot be used.
    static std::unique_ptr<SqlitePreferenceStore> Start(const fs::path& file, Connection db, ValueMap values,
                                                        std::optional<Lineage> lineage, Setup setup, Log& log,
                                                        std::string& error) {
        auto store =
            std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(std::move(values), log));
        store->rollingBackups_ = setup.rollingBackups;
        if (!store->Connect(file, std::move(db), lineage, setup.startBackup, error)) return nullptr;
        return store;
    }

    ~SqlitePreferenceStore() override {
        // A last try for what could not be saved, then the helper finishes its backups and stops;
        // closing the last connection then folds the log and removes it.
        try {
            while (batchDepth_ > 0) EndBatch();
            Retry(true);
            if (!unsynced_.empty()) {
                log_.Error(fmt::format("The game closes with {} profile values that could not be saved.",
                                       unsynced_.size()));
            }
            if (folder_) folder_->Finish();
            LogWarnings();
        } catch (...) {
            // Out of memory while closing: the connections below still close.
        }
        folder_.reset();
        upsert_.reset();
    }

    void Checkpoint() override {
        Retry(true);
        {
            std::unique_lock<std::mutex> pass;
            if (folder_) pass = std::unique_lock(folder_->PassMutex());
            // TRUNCATE also empties the log file, so that a scene load leaves the profile in one file.
            sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        }
        if (folder_ && rollingBackups_) AskForBackup(LogFolder::Backup::Rolling);
        LogWarnings();
    }

    void BeginBatch() override {
        if (batchDepth_++ > 0) return;
        batchGate_ = HoldWrites();
        std::string error;
        batchOpen_ = Execute(db_.get(), "BEGIN", error);
    }

    void EndBatch() override {
        if (batchDepth_ == 0 || --batchDepth_ > 0) return;
        std::string error;
        if (batchOpen_ && !Execute(db_.get(), "COMMIT", error)) {
            const int code = sqlite3_extended_errcode(db_.get());
            std::string ignored;
            Execute(db_.get(), "ROLLBACK", ignored);
            for (std::string& key : batchKeys_) unsynced_.insert(std::move(key));
            Failed(code, error);
        }
        batchOpen_ = false;
        batchKeys_.clear();
        if (batchGate_.owns_lock()) batchGate_.unlock();
    }

    SaveStatus Saving() const override {
        return {!unsynced_.empty(), !unsynced_.empty() && diskFull_, unsynced_.size()};
    }

    void RetryUnsaved() override { Retry(false); }

    void SetReport(OpenReport report) { report_ = std::move(report); }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kFirstRetry = std::chrono::milliseconds(250);
    static constexpr Clock::duration kLongestRetry = std::chrono::seconds(30);

    SqlitePreferenceStore(ValueMap values, Log& log) : MemoryPreferenceStore(std::move(values)), log_(log) {}

    bool Connect(const fs::path& file, Connection db, std::optional<Lineage> lineage, bool startBackup,
                 std::string& error) {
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
        if (!Execute(db_.get(), "PRAGMA synchronous=NORMAL", error)) return false;

        // The tables, the lineage of a profile that has none yet (a new one is born now; one from
        // before lineages counts as the oldest) and the values to seed, in one transaction.
        if (!Execute(db_.get(), "BEGIN", error)) return false;
        const auto abandon = [&] {
            error = sqlite3_errmsg(db_.get());
            std::string ignored;
            Execute(db_.get(), "ROLLBACK", ignored);
            return false;
        };
        if (!Execute(db_.get(), kCreateTable, error) || !Execute(db_.get(), kCreateLineage, error))
            return abandon();
        upsert_ = Prepare(db_.get(), kUpsert, error, SQLITE_PREPARE_PERSISTENT);
        if (!upsert_) return abandon();
        if (!lineage) {
            const Lineage born = NewLineage(seed ? std::time(nullptr) : 0);
            const std::string insert =
                fmt::format("INSERT INTO profile(id, born) VALUES({}, {})", born.id, born.born);
            if (!Execute(db_.get(), insert.c_str(), error)) return abandon();
        }
        if (seed) {
            for (const auto& [key, value] : values_) {
                if (!Store(key, value)) return abandon();
            }
        }
        if (!Execute(db_.get(), "COMMIT", error)) return abandon();

        // Our own hook replaces SQLite's automatic checkpoint, which would stall a write for
        // milliseconds every thousand pages.
        sqlite3_wal_hook(db_.get(), &SqlitePreferenceStore::AfterCommit, this);
        std::string folderError;
        Connection folderDb = OpenConnection(file, SQLITE_OPEN_READWRITE, folderError);
        // A connection that has not read the database yet has not opened its log either, and its
        // checkpoints would do nothing.
        if (folderDb && Execute(folderDb.get(), "SELECT count(*) FROM prefs", folderError)) {
            folder_ = std::make_unique<LogFolder>(std::move(folderDb), file.parent_path());
            file_ = file;
            if (startBackup) AskForBackup(LogFolder::Backup::Start);
        } else {
            log_.Warning("The profile's log is folded by the writes themselves: " + folderError);
        }
        // From now on closing folds the log into the file, as it should for a file in use.
        sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return true;
    }

    // Pins this moment on a connection of its own and hands it to the helper to copy.
    void AskForBackup(LogFolder::Backup kind) {
        std::string error;
        Connection moment = OpenConnection(file_, SQLITE_OPEN_READWRITE, error);
        if (moment) sqlite3_db_config(moment.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (!moment || !Execute(moment.get(), "BEGIN; SELECT count(*) FROM prefs", error)) {
            log_.Warning("A profile backup could not be started: " + error);
            return;
        }
        folder_->RequestBackup(kind, std::move(moment));
    }

    void LogWarnings() {
        if (!folder_) return;
        for (std::string& warning : folder_->TakeWarnings()) log_.Warning(std::move(warning));
    }

    static int AfterCommit(void* self, sqlite3* db, const char* /*schema*/, int pages) {
        auto* store = static_cast<SqlitePreferenceStore*>(self);
        LogFolder* folder = store->folder_.get();
        if (folder) folder->NoteCommit(pages);
        if (pages >= kWriterCheckpointPages || (pages >= kBackgroundCheckpointPages && !folder) ||
            (folder && folder->TakeLastStep())) {
            std::unique_lock<std::mutex> pass;
            if (folder) pass = std::unique_lock(folder->PassMutex());
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            return SQLITE_OK;
        }
        if (pages < kBackgroundCheckpointPages) return SQLITE_OK;
        if (pages < store->pagesAtRequest_ || pages >= store->pagesAtRequest_ + kRequestStepPages) {
            store->pagesAtRequest_ = pages;
            folder->Request();
        }
        return SQLITE_OK;
    }

    // The helper's write gate, for the length of one transaction of the writer's (see LogFolder).
    std::unique_lock<WriteGate> HoldWrites() {
        return folder_ ? std::unique_lock(folder_->Gate()) : std::unique_lock<WriteGate>();
    }

    // One upsert in its own transaction (or in the open batch).
    bool Store(std::string_view key, const Value& value) {
        sqlite3_stmt* upsert = upsert_.get();
        BindRow(upsert, key, value);
        const int rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        return rc == SQLITE_DONE;
    }

    void Persist(std::string_view key, const Value& value) override {
        if (batchDepth_ > 0) {
            if (Store(key, value)) {
                batchKeys_.emplace_back(key);
            } else {
                unsynced_.emplace(key);
                Failed(sqlite3_extended_errcode(db_.get()), sqlite3_errmsg(db_.get()));
            }
            return;
        }
        std::unique_lock gate = HoldWrites();
        const bool stored = Store(key, value);
        gate = {};
        if (stored) {
            if (!unsynced_.empty()) {
                if (const auto it = unsynced_.find(key); it != unsynced_.end()) unsynced_.erase(it);
                // A write that went through says the disk takes writes again: the rest follow now.
                if (unsynced_.empty()) {
                    Saved();
                } else {
                    Retry(true);
                }
            }
            return;
        }
        // The game goes on with the value in memory; the key is remembered so that it is tried again,
        // and so that writing it again retries the file even when the value did not change.
        unsynced_.emplace(key);
        Failed(sqlite3_extended_errcode(db_.get()), sqlite3_errmsg(db_.get()));
    }

    bool Unsynced(std::string_view key) const override {
        return !unsynced_.empty() && unsynced_.find(key) != unsynced_.end();
    }

    void Failed(int code, std::string_view reason) {
        diskFull_ = (code & 0xff) == SQLITE_FULL;
        const Clock::time_point now = Clock::now();
        if (!failing_) {
            failing_ = true;
            retryDelay_ = kFirstRetry;
            log_.Error(fmt::format("The profile could not be saved ({}); the game keeps trying.", reason));
        } else {
            retryDelay_ = std::min<Clock::duration>(retryDelay_ * 2, kLongestRetry);
        }
        nextRetry_ = now + retryDelay_;
    }

    void Saved() {
        failing_ = false;
        diskFull_ = false;
        log_.Warning("Saving the profile works again.");
    }

    // Writes every value that could not be saved in one transaction; `now` ignores the pause.
    void Retry(bool now) {
        if (unsynced_.empty() || batchDepth_ > 0) return;
        if (!now && Clock::now() < nextRetry_) return;
        const std::unique_lock gate = HoldWrites();
        std::string error;
        bool ok = Execute(db_.get(), "BEGIN", error);
        for (auto it = unsynced_.begin(); ok && it != unsynced_.end(); ++it) {
            const Value* value = Find(*it);
            ok = value == nullptr || Store(*it, *value);
        }
        if (ok) ok = Execute(db_.get(), "COMMIT", error);
        if (ok) {
            unsynced_.clear();
            Saved();
            return;
        }
        const int code = sqlite3_extended_errcode(db_.get());
        const std::string reason = sqlite3_errmsg(db_.get());
        std::string ignored;
        Execute(db_.get(), "ROLLBACK", ignored);
        Failed(code, reason);
    }

    Log& log_;
    Connection db_;
    Statement upsert_;
    std::set<std::string, std::less<>> unsynced_;
    bool failing_ = false;
    bool diskFull_ = false;
    Clock::duration retryDelay_ = kFirstRetry;
    Clock::time_point nextRetry_{};
    int batchDepth_ = 0;
    bool batchOpen_ = false;
    std::unique_lock<WriteGate> batchGate_;  // held from the outermost BeginBatch to its EndBatch
    std::vector<std::string> batchKeys_;
    bool rollingBackups_ = true;
    int pagesAtRequest_ = 0;  // the log's size when the helper was last asked
    fs::path file_;
    std::unique_ptr<LogFolder> folder_;
};

// ---------------------------------------------------------------------------------------------
// Recovery

// Every backup there is, the newest first.
std::vector<fs::path> BackupsNewestFirst(const fs::path& dir) {
    std::vector<std::pair<fs::file_time_type, fs::path>> found;
    std::error_code ec;
    for (int slot = 0; slot <= LogFolder::kRollingBackups; ++slot) {
        const fs::path path = slot == 0 ? dir / kBackupName : RollingBackup(dir, slot);
        const fs::file_time_type time = fs::last_write_time(path, ec);
        if (!ec) found.emplace_back(time, path);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<fs::path> paths;
    paths.reserve(found.size());
    for (auto& entry : found) paths.push_back(std::move(entry.second));
    return paths;
}

// Whether a profile of `lineage` may replace the backups in `dir`: never one younger than a
// backup it would push out.
bool MayReplaceBackups(const fs::path& dir, const Lineage& lineage, bool rolling) {
    for (int slot = rolling ? 1 : 0; slot <= (rolling ? LogFolder::kRollingBackups : 0); ++slot) {
        const fs::path path = slot == 0 ? dir / kBackupName : RollingBackup(dir, slot);
        if (!Exists(path)) continue;
        if (const std::optional<Lineage> held = BackupLineage(path); held && held->born < lineage.born)
            return false;
    }
    return true;
}

struct Recovered {
    ValueMap values;
    std::optional<Lineage> lineage;
};

// The file is damaged, missing or empty, or cannot be written: builds the recovered profile from
// what the file still holds and the newest good backup, writes it beside the file and moves it over
// the file in one step. A damaged file is kept aside first (under a second name, so that until the
// move the old state is whole). Fills the report and logs what happened.
Recovered Recover(const fs::path& file, FileState state, const std::string& problem, ValueMap readable,
                  PreferenceStore::OpenReport& report, Log& log) {
    const fs::path dir = file.parent_path();
    const bool damaged = state == FileState::Damaged;
    Recovered recovered;
    Salvage salvage;
    if (damaged && readable.empty()) {
        salvage = SalvageRows(file);
    } else {
        salvage.values = std::move(readable);
    }

    std::vector<fs::path> unusable;
    fs::path usedBackup;
    for (const fs::path& backup : BackupsNewestFirst(dir)) {
        ProfileContents contents = ReadProfileFile(backup, true);
        if (contents.state == FileState::InUse) ThrowInUse(backup);
        if (contents.state == FileState::Good) {
            recovered.values = std::move(contents.values);
            if (contents.hasLineage) recovered.lineage = contents.lineage;
            usedBackup = backup;
            break;
        }
        unusable.push_back(backup);
        log.Error(fmt::format("The profile backup {} is unusable ({}).", backup.string(),
                              contents.state == FileState::Empty ? "it is empty" : contents.problem));
    }
    const bool anyBackup = !usedBackup.empty() || !unusable.empty();
    if (!damaged && salvage.values.empty() && !anyBackup) return recovered;  // a first start

    report.recovered = true;
    report.fromBackup = !usedBackup.empty();
    report.salvaged = salvage.values.size();
    // The rows read from the file are newer than the backup's.
    for (auto& [key, value] : salvage.values) recovered.values.insert_or_assign(key, std::move(value));
    if (salvage.hasLineage) recovered.lineage = salvage.lineage;
    if (!recovered.lineage) recovered.lineage = NewLineage(report.fromBackup ? 0 : std::time(nullptr));
    // Unusable backups are kept aside, so that they are not taken for good ones again.
    for (const fs::path& backup : unusable) {
        const std::string stem = backup.stem().string();  // prefs.backup or prefs.backup.N
        log.Error(fmt::format("The unusable profile backup {} was kept aside as {}.", backup.string(),
                              KeepAside(backup, stem).string()));
    }

    const fs::path building = dir / "prefs.recovering.sqlite";
    std::error_code ec;
    fs::remove(building, ec);
    fs::remove(WithSuffix(building, "-journal"), ec);
    if (std::string failed = WriteProfileFile(building, recovered.values, *recovered.lineage);
        !failed.empty()) {
        throw std::runtime_error(
            fmt::format("cannot write the recovered profile {}: {}", building.string(), failed));
    }
    if (Exists(file) && state != FileState::Empty) report.keptAside = KeepAside(file, "prefs", true);
    fs::rename(building, file, ec);
    if (ec) {
        throw std::runtime_error(
            fmt::format("cannot put the recovered profile in place of {}: {}", file.string(), ec.message()));
    }
    // The log of the old file; should a kill come first, the next start sets it aside as foreign.
    fs::remove(WithSuffix(file, "-wal"), ec);
    fs::remove(WithSuffix(file, "-shm"), ec);
    SyncDirectory(dir);

    const bool someKept = report.salvaged > 0;
    if (!damaged) {
        report.message = report.fromBackup
                             ? "Your saved progress was missing, so it was restored from a recent backup."
                             : "Your saved progress was missing and its backup could not be read, so a new "
                               "game was started.";
    } else if (someKept && report.fromBackup) {
        report.message =
            "Part of your saved progress could not be read. Everything that could be read was kept, and the "
            "rest was restored from a recent backup.";
    } else if (someKept) {
        report.message =
            "Part of your saved progress could not be read. Everything that could be read was kept.";
    } else if (report.fromBackup) {
        report.message = "Your saved progress could not be read, so it was restored from a recent backup.";
    } else {
        report.message = "Your saved progress could not be read, so a new game was started.";
    }
    std::string what = damaged
                           ? fmt::format("The profile {} could not be used ({}); {} rows could still be read",
                                         file.string(), problem, report.salvaged)
                           : fmt::format("The profile {} was missing or empty", file.string());
    if (!report.keptAside.empty())
        what += fmt::format(", and it was kept aside as {}", report.keptAside.string());
    what += report.fromBackup ? fmt::format(". The rest comes from the backup {}.", usedBackup.string())
                              : std::string(". No backup could be used.");
    log.Error(what);
    return recovered;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& dir, Log& log) {
    EnsureWritableDirectory(dir);
    const fs::path file = dir / kFileName;

    OpenReport report;
    ProfileContents contents;
    contents.state = FileState::Empty;
    if (Exists(file)) {
        SetAsideForeignLog(file, log);
        contents = ReadProfileFile(file);
        if (contents.state == FileState::InUse) ThrowInUse(file);
    }

    std::string error;
    std::unique_ptr<SqlitePreferenceStore> store;
    if (contents.state == FileState::Good) {
        // The backup is taken only from a file that passed every check, before play changes anything,
        // and never from a profile younger than the backup.
        const std::optional<Lineage> lineage =
            contents.hasLineage ? std::optional<Lineage>(contents.lineage) : std::nullopt;
        const Lineage current = lineage.value_or(Lineage{});
        SqlitePreferenceStore::Setup setup{MayReplaceBackups(dir, current, false),
                                           MayReplaceBackups(dir, current, true)};
        ValueMap readable = contents.values;
        store = SqlitePreferenceStore::Start(file, std::move(contents.db), std::move(contents.values),
                                             lineage, setup, log, error);
        if (!store) {
            // The file reads well but cannot be written (made read-only, say): it is treated like a
            // damaged one, so that play is still saved.
            contents.state = FileState::Damaged;
            contents.problem = error;
            contents.values = std::move(readable);
        }
    }
    if (!store) {
        Recovered recovered =
            Recover(file, contents.state, contents.problem, std::move(contents.values), report, log);
        Connection db;
        if (report.recovered) {
            ProfileContents written = ReadProfileFile(file);
            if (written.state != FileState::Good) {
                throw std::runtime_error(
                    fmt::format("cannot read the recovered profile {}: {}", file.string(), written.problem));
            }
            db = std::move(written.db);
        }
        // The backups stay as they are on a recovery start: the rows they gave are in the file now.
        SqlitePreferenceStore::Setup setup{
            false, report.recovered ? MayReplaceBackups(dir, *recovered.lineage, true) : true};
        store = SqlitePreferenceStore::Start(file, std::move(db), std::move(recovered.values),
                                             recovered.lineage, setup, log, error);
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
