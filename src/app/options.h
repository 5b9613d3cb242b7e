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
};

// Parses argv; on a bad argument returns nothing and says why in *error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

extern const char* const kUsage;

}  // namespace app
