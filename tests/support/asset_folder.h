// The game reading its data files from a folder of the test's own: MONSTER_ISLES_ASSETS points there
// for as long as the object lives, and back where it pointed before afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "content/asset_files.h"
#include "support/temp_dir.h"

namespace testing_support {

class AssetsAt {
public:
    explicit AssetsAt(const std::filesystem::path& dir) {
        if (const char* old = std::getenv("MONSTER_ISLES_ASSETS")) old_ = old;
        setenv("MONSTER_ISLES_ASSETS", dir.c_str(), 1);
    }
    ~AssetsAt() {
        if (old_) {
            setenv("MONSTER_ISLES_ASSETS", old_->c_str(), 1);
        } else {
            unsetenv("MONSTER_ISLES_ASSETS");
        }
    }
    AssetsAt(const AssetsAt&) = delete;
    AssetsAt& operator=(const AssetsAt&) = delete;

private:
    std::optional<std::string> old_;
};

// A copy of all the game's data files in a fresh folder, which the game reads instead of its own, to
// be changed by the test.
class AssetCopy {
public:
    // Copied before the variable points at the copy: the game finds its own data through it too.
    AssetCopy() {
        std::filesystem::copy(game::AssetDirectory(), root(), std::filesystem::copy_options::recursive);
        at_.emplace(root());
    }

    // The copy of the file at `relative` below assets/.
    std::filesystem::path File(const std::string& relative) const { return root() / relative; }

private:
    std::filesystem::path root() const { return dir_.path() / "assets"; }

    TempDir dir_;
    std::optional<AssetsAt> at_;
};

}  // namespace testing_support
