#include "content/scene_files.h"

#include "content/asset_files.h"

namespace game {

const engine::Json* SceneFiles::Get(const std::string& name, std::string* error) {
    if (auto it = files_.find(name); it != files_.end()) return it->second.get();
    // A file that cannot be read is asked for again next time: the error is reported at each load.
    std::optional<engine::Json> json = ReadJsonAsset("scenes/" + name, error);
    if (!json) return nullptr;
    return files_.emplace(name, std::make_unique<engine::Json>(std::move(*json))).first->second.get();
}

void SceneFiles::ServeIncludes(engine::SceneFileLoader& loader) {
    loader.SetIncludeResolver(
        [this](const std::string& name, std::string* error) { return Get(name, error); });
}

std::vector<std::string> SceneFiles::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : files_) names.push_back(entry.first);
    return names;
}

}  // namespace game
