// Opening an address in the platform's app store (or browser). Only the addresses of a fixed table,
// read from a data file, are ever opened: the game asks for an entry by its id and never passes an
// address of its own. Headless runs and tests have no opener and write the address to the log
// instead; tests may put a recording opener in place, which remembers what it was asked to open.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;
class Json;
class Log;

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void Open(const std::string& address) = 0;
};

class RecordingLinkOpener final : public LinkOpener {
public:
    void Open(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

// Opens addresses through the desktop (SDL_OpenURL); failures go to the log.
std::unique_ptr<LinkOpener> CreateSystemLinkOpener(Log& log);

// The fixed table of store addresses by id. The file is an object with one member, "links", an array
// of {"id": text, "address": text}; ids are unique and every address is a plain https address (a
// host of letters, digits, dots and dashes, then printable characters without spaces or quotes).
class StoreLinkTable {
public:
    // Reads the table; a bad entry fails the whole table, and *error names `fileName` and the entry.
    static std::optional<StoreLinkTable> FromJson(const Json& file, const std::string& fileName,
                                                  std::string* error);
    // Whether `address` is one this table would take.
    static bool IsSafeAddress(const std::string& address);

    // The address of entry `id`, or none.
    const std::string* Find(const std::string& id) const;
    std::size_t size() const { return addresses_.size(); }

private:
    std::map<std::string, std::string> addresses_;
};

// Opens entry `id` of the run's table (the StoreLinkTable service) through the run's opener (the
// LinkOpener service); with no opener the address is written to the log instead. An id the table
// does not have opens nothing and is logged. Returns whether the entry was found.
bool OpenStoreLink(Engine& engine, const std::string& id);

}  // namespace engine
