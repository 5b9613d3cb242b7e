/*
 * Reads a table of store addresses from JSON, checks each entry, and opens an address by its id.
 * FromJson puts every address through IsSafeAddress before storing it, so Find returns only text
 * that passed that check. OpenStoreLink looks up the table and the opener among the engine's
 * services on each call, then hands the address over. Open returns nothing, so the system opener
 * can report a failed launch only through the log.
 */
#include "platform/store_links.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/log.h"

namespace engine {

namespace {
class SystemLinkOpener final : public LinkOpener {
public:
    explicit SystemLinkOpener(Log& log) : log_(log) {}
    void Open(const std::string& address) override {
        if (SDL_OpenURL(address.c_str()) != 0)
            log_.Warning("could not open " + address + ": " + SDL_GetError());
    }

private:
    // Held by reference, so the log must outlive the opener.
    Log& log_;
};

// Compared byte for byte, so an upper-case scheme is refused.
constexpr std::string_view kScheme = "https://";

bool IsHostCharacter(char c) {
    // std::isalnum is undefined for negative values, which a plain char above 0x7f can be.
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) != 0 || c == '.' || c == '-';
}

// Printable ASCII without the characters that could end or split an address where it is handed on.
bool IsPathCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    // The range also drops control characters and UTF-8 bytes, so other scripts must come
    // percent-encoded.
    return u > 0x20 && u < 0x7f && c != '"' && c != '\'' && c != '\\' && c != '<' && c != '>' && c != '`';
}
}  // namespace

std::unique_ptr<LinkOpener> CreateSystemLinkOpener(Log& log) {
    return std::make_unique<SystemLinkOpener>(log);
}

bool StoreLinkTable::IsSafeAddress(const std::string& address) {
    if (address.compare(0, kScheme.size(), kScheme) != 0) return false;
    // Without a slash find gives npos, which min turns into the full length: the host is then all
    // the rest and the path is empty. With a slash at index 11, the host is the 3 characters from
    // index 8.
    const std::size_t hostEnd = std::min(address.find('/', kScheme.size()), address.size());
    const std::string_view host = std::string_view(address).substr(kScheme.size(), hostEnd - kScheme.size());
    if (host.empty() || host.front() == '.' || host.front() == '-' || host.back() == '.') return false;
    // A colon or @ fails here, so a port or user part is refused.
    if (!std::all_of(host.begin(), host.end(), IsHostCharacter)) return false;
    return std::all_of(address.begin() + static_cast<std::ptrdiff_t>(hostEnd), address.end(),
                       IsPathCharacter);
}

std::optional<StoreLinkTable> StoreLinkTable::FromJson(const Json& file, const std::string& fileName,
                                                       std::string* error) {
    const auto fail = [&](const std::string& why) -> std::optional<StoreLinkTable> {
        if (error != nullptr) *error = fileName + ": " + why;
        return std::nullopt;
    };
    if (!file.IsObject()) return fail("not an object");
    for (const auto& [key, value] : file.AsObject()) {
        // Unknown members are errors, so a misspelt key is reported instead of ignored.
        if (key != "links") return fail("unknown member \"" + key + "\"");
    }
    const Json& links = file.Get("links");
    if (!links.IsArray()) return fail("\"links\" is not an array");
    StoreLinkTable table;
    for (std::size_t i = 0; i < links.Size(); ++i) {
        const Json& entry = links[i];
        const std::string where = "entry " + std::to_string(i);
        if (!entry.IsObject()) return fail(where + " is not an object");
        for (const auto& [key, value] : entry.AsObject()) {
            if (key != "id" && key != "address")
                return fail(fmt::format("{}: unknown member \"{}\"", where, key));
        }
        const Json& id = entry.Get("id");
        const Json& address = entry.Get("address");
        if (!id.IsString() || id.AsString().empty()) return fail(where + ": \"id\" is not a text");
        const std::string named = where + " (\"" + id.AsString() + "\")";
        if (!address.IsString()) return fail(named + ": \"address\" is not a text");
        if (!IsSafeAddress(address.AsString()))
            return fail(named + ": \"" + address.AsString() + "\" is not a plain https address");
        // emplace keeps the first address and gives false for a repeated id, which fails the whole
        // table.
        if (!table.addresses_.emplace(id.AsString(), address.AsString()).second)
            return fail(named + ": the id is there twice");
    }
    return table;
}

// The pointer leads into the table's own map, so it must not be used after the table is gone.
const std::string* StoreLinkTable::Find(const std::string& id) const {
    const auto it = addresses_.find(id);
    return it != addresses_.end() ? &it->second : nullptr;
}

bool OpenStoreLink(Engine& engine, const std::string& id) {
    const StoreLinkTable* table = engine.GetService<StoreLinkTable>();
    // A run without a table is treated like an unknown id.
    const std::string* address = table != nullptr ? table->Find(id) : nullptr;
    if (address == nullptr) {
        engine.log().Warning("no store link \"" + id + "\"; nothing opened");
        return false;
    }
    if (LinkOpener* opener = engine.GetService<LinkOpener>()) {
        opener->Open(*address);
    } else {
        engine.log().Debug("store link " + id + ": " + *address);
    }
    // True means the id was found, even if the opener failed or there was none.
    return true;
}

}  // namespace engine
