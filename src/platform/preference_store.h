// The persistent key-value store that holds the player's whole profile.
//
// One SQLite file, `prefs.sqlite`, in the data directory, with the table
//   prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN ('int','float','text')), value NOT NULL)
// Reads are served from an in-memory copy loaded at open. Every write goes through to the database
// (WAL journal) before the setter returns, so a write that returned survives the process being
// killed. Reading a key stored with another type yields the absent value (0, 0.0, empty text).
//
// A damaged or unreadable file never stops the game and is never overwritten: it is kept aside
// under a new name, the rows that can still be read are kept, the rest comes from the newest good
// backup, and the player is told (`OpenReport`). A missing or empty file beside a good backup is
// restored from it. The recovered profile is written beside the file and moved over it in one step,
// so a start killed at any moment leaves either the old files or the recovered profile.
//
// Backups: `prefs.backup.sqlite`, taken at each good start, and `prefs.backup.1.sqlite` to
// `.3.sqlite`, the newest first, taken at each scene load; none is ever replaced by a profile that
// was started after the one it holds.
//
// A write that cannot reach the file (a full disk, say) keeps its value in memory, puts the store
// in the failing state that `Saving()` reports, and is retried with growing pauses, at scene loads
// and at close, until it is saved.
//
// The store belongs to the main thread. A file store keeps a helper thread of its own that folds
// the write-ahead log into the file and takes the backups, so that writes wait for neither; only
// writes that never pause make, now and then, one short last fold themselves, so the log can start over.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Log;

class PreferenceStore {
public:
    enum class Type { Int, Float, Text };
    using Value = std::variant<int, float, std::string>;

    // What happened when the store was opened; `recovered` is set when the file was damaged.
    struct OpenReport {
        bool recovered = false;
        bool fromBackup = false;
        std::size_t salvaged = 0;         // rows read from the damaged file and kept
        std::filesystem::path keptAside;  // where the damaged file now is, if there was one
        std::string message;              // a sentence for the player
    };

    // Whether every acknowledged value is in the file.
    struct SaveStatus {
        bool failing = false;   // some values live only in memory
        bool diskFull = false;  // the last failure was a full disk
        std::size_t unsaved = 0;
    };

    // Opens (or creates) `dir/prefs.sqlite`, taking a backup `dir/prefs.backup.sqlite` of a good file.
    // Never throws for a damaged file; it throws std::runtime_error only when the directory itself
    // cannot be created or written, or when another running game holds the profile (the file is
    // locked against other processes while a store has it open). `log` receives the damage report
    // and any failed write, so it must outlive the store.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dir, Log& log);

    // A store with no file at all, for tests of game rules.
    static std::unique_ptr<PreferenceStore> InMemory();

    virtual ~PreferenceStore() = default;

    virtual int ReadInt(std::string_view key) const = 0;
    virtual float ReadFloat(std::string_view key) const = 0;
    virtual std::string ReadText(std::string_view key) const = 0;
    // A write that returned is in the file. Writing the value a key already holds costs no file
    // work. A float reads back exactly as written (a NaN reads back as a NaN).
    virtual void WriteInt(std::string_view key, int value) = 0;
    virtual void WriteFloat(std::string_view key, float value) = 0;
    virtual void WriteText(std::string_view key, std::string_view value) = 0;

    // The stored type of a key, or nothing when absent.
    virtual std::optional<Type> TypeOf(std::string_view key) const = 0;
    // A number that changes whenever a stored value changes, for a reader that would otherwise read
    // the same keys every frame; nothing from a store that keeps none (then read the keys).
    virtual std::optional<std::uint64_t> Revision() const { return std::nullopt; }
    virtual std::size_t Size() const = 0;
    // Every stored key, in key order.
    virtual std::vector<std::string> Keys() const = 0;

    // Folds the write-ahead log into the database file and asks for a rolling backup. The engine
    // calls it at quiet moments (scene loads), never inside a frame's game logic.
    virtual void Checkpoint() = 0;

    virtual const OpenReport& Report() const = 0;

    // Writes between these two go to the file as one transaction at EndBatch (a first-run profile
    // of thousands of keys); a start killed before it writes none of them. Batches nest.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}

    virtual SaveStatus Saving() const { return {}; }
    // Tries the values that could not be saved again, unless the last try was too recent. Cheap
    // when everything is saved; the game calls it once a frame.
    virtual void RetryUnsaved() {}
};

// The data directory: --data-dir, else $MONSTER_ISLES_DATA, else $XDG_DATA_HOME/monster-isles,
// else ~/.local/share/monster-isles.
std::filesystem::path DefaultDataDirectory();

}  // namespace engine
