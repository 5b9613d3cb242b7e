// The scene files under assets/scenes/ and the panel files they include, each read once per run and
// kept, so that every load of a scene builds from the same parsed text.
//
// Reading and parsing the panel files of the open world takes longer than a frame may, so the run
// reads them ahead while the logo shows (ReadAhead): on a thread of its own, into a collection of its
// own from which a file moves to the kept ones at its first look-up, which waits for the reading to
// end if it has not. A file the reading ahead could not read is read again at its look-up, which
// reports why.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/json.h"
#include "platform/scene_file.h"

namespace game {

class SceneFiles {
public:
    SceneFiles() = default;
    ~SceneFiles();
    SceneFiles(const SceneFiles&) = delete;
    SceneFiles& operator=(const SceneFiles&) = delete;

    // The parsed file at `name` (relative to assets/scenes/), read on the first request; nullptr
    // with the reason in *error when it is missing or not JSON.
    const engine::Json* Get(const std::string& name, std::string* error);

    // Starts reading every file that `files` include, and the files those include, off the game's
    // thread. Does nothing while an earlier reading ahead is still under way.
    void ReadAhead(const std::vector<const engine::Json*>& files);

    // Hands the loader this collection's files for its includes. The collection must outlive it.
    void ServeIncludes(engine::SceneFileLoader& loader);

    // The names of the files looked up so far, in name order.
    std::vector<std::string> Names() const;

private:
    using Files = std::map<std::string, std::unique_ptr<engine::Json>>;

    Files files_;
    // The files read ahead and not yet looked up; only the reading thread touches it until joined.
    Files readAhead_;
    std::thread reader_;
};

}  // namespace game
