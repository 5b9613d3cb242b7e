// Where a test's screenshots go: the folder an environment variable names, when it is set, so that a
// person can look at them afterwards; else a fresh folder removed with the test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace testing_support {

class ScreenshotFolder {
public:
    explicit ScreenshotFolder(const char* keepVariable = "MONSTER_ISLES_SCREENSHOT_DIR") {
        const char* keep = std::getenv(keepVariable);
        path_ = keep != nullptr ? std::filesystem::path(keep) : temp_.path();
        std::filesystem::create_directories(path_);
    }

    const std::filesystem::path& path() const { return path_; }
    // The path of the picture `name` in the folder.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    TempDir temp_;
    std::filesystem::path path_;
};

}  // namespace testing_support
