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
    // The game plays itself (headless as fast as it can, in a window at normal speed), and with a
    // report directory writes its balance report there.
    bool autoplay = false;
    std::filesystem::path report;
    double autoplaySeconds = 0;  // game seconds to play at most; 0: to the end
};

// Parses argv; on a bad argument returns nothing and says why in *error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

extern const char* const kUsage;

}  // namespace app
