/*
 * Hands out parsed scene files by name, keeping each one after its first successful read, and
 * reads included files ahead on a second thread. That thread fills readAhead_ while files_ belongs
 * to the caller's side; no lock guards either. Get therefore joins the thread before it touches
 * readAhead_, then moves what it needs into files_.
 */
#include "content/scene_files.h"

#include <deque>
#include <set>
#include <utility>

#include "content/asset_files.h"

namespace game {

namespace {

// The names of the files a scene file includes, in the order they stand in it.
void CollectIncludes(const engine::Json& node, std::vector<std::string>& out) {
    if (node.IsArray()) {
        for (const engine::Json& item : node.AsArray()) CollectIncludes(item, out);
    } else if (node.IsObject()) {
        for (const auto& [key, value] : node.AsObject()) {
            // An include whose value is not a string is searched like any other node.
            if (key == "include" && value.IsString()) {
                out.push_back(value.AsString());
            } else {
                CollectIncludes(value, out);
            }
        }
    }
}

}  // namespace

SceneFiles::~SceneFiles() {
    // Destroying a thread that is still joinable ends the program, and this one writes to a
    // member.
    if (reader_.joinable()) reader_.join();
}

const engine::Json* SceneFiles::Get(const std::string& name, std::string* error) {
    // A kept file is returned without waiting, since the reader never touches files_.
    if (auto it = files_.find(name); it != files_.end()) return it->second.get();
    if (reader_.joinable()) reader_.join();
    if (auto it = readAhead_.find(name); it != readAhead_.end()) {
        // Only the owning pointer moves, so the parsed file's address stays the same.
        auto kept = files_.emplace(name, std::move(it->second)).first;
        readAhead_.erase(it);
        return kept->second.get();
    }
    // A file that cannot be read is asked for again next time: the error is reported at each load.
    std::optional<engine::Json> json = ReadJsonAsset("scenes/" + name, error);
    if (!json) return nullptr;
    return files_.emplace(name, std::make_unique<engine::Json>(std::move(*json))).first->second.get();
}

void SceneFiles::ReadAhead(const std::vector<const engine::Json*>& files) {
    // A finished reader counts as joinable until Get joins it; until then further calls do
    // nothing.
    if (reader_.joinable()) return;
    std::vector<std::string> names;
    for (const engine::Json* file : files) {
        if (file != nullptr) CollectIncludes(*file, names);
    }
    // Copied before the thread starts, so it need not look at files_.
    std::set<std::string> kept;
    for (const auto& entry : files_) kept.insert(entry.first);
    for (const auto& entry : readAhead_) kept.insert(entry.first);
    reader_ = std::thread([this, names = std::move(names), kept = std::move(kept)]() mutable {
        std::deque<std::string> queue(names.begin(), names.end());
        while (!queue.empty()) {
            std::string name = std::move(queue.front());
            queue.pop_front();
            // Also ends the loop when files include each other.
            if (kept.count(name) != 0 || readAhead_.count(name) != 0) continue;
            std::optional<engine::Json> json = ReadJsonAsset("scenes/" + name, nullptr);
            // Dropped silently; Get reads it again and reports the error.
            if (!json) continue;
            std::vector<std::string> more;
            CollectIncludes(*json, more);
            queue.insert(queue.end(), more.begin(), more.end());
            readAhead_.emplace(std::move(name), std::make_unique<engine::Json>(std::move(*json)));
        }
    });
}

void SceneFiles::ServeIncludes(engine::SceneFileLoader& loader) {
    // The resolver holds this object's address, so it must outlive the loader's use of it.
    loader.SetIncludeResolver(
        [this](const std::string& name, std::string* error) { return Get(name, error); });
}

std::vector<std::string> SceneFiles::Names() const {
    std::vector<std::string> names;
    // Files only read ahead are left out.
    for (const auto& entry : files_) names.push_back(entry.first);
    return names;
}

}  // namespace game
