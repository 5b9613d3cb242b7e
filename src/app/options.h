// The game's command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::filesystem::path dataDir;  // empty: the default data directory
    std::uint64_t seed = 1;
    bool seedGiven = false;
    double frameTime = 1.0 / 60.0;
    std::string script;  // empty: standard input
    bool help = false;
    // The ad network: the runner's scripted one headless, the offline one in a window, unless asked.
    enum class Ads { Automatic, Scripted, Offline, OfflineFailing };
    Ads ads = Ads::Automatic;
};

// Parses argv; on a bad argument returns nothing and says why in *error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

extern const char* const kUsage;

}  // namespace app
