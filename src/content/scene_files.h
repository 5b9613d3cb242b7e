// The scene files under assets/scenes/ and the panel files they include, each read once per run and
// kept, so that every load of a scene builds from the same parsed text.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/json.h"
#include "platform/scene_file.h"

namespace game {

class SceneFiles {
public:
    // The parsed file at `name` (relative to assets/scenes/), read on the first request; nullptr
    // with the reason in *error when it is missing or not JSON.
    const engine::Json* Get(const std::string& name, std::string* error);

    // Hands the loader this collection's files for its includes. The collection must outlive it.
    void ServeIncludes(engine::SceneFileLoader& loader);

    // The names of the files read so far, in name order.
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::unique_ptr<engine::Json>> files_;
};

}  // namespace game
