// Monster Isles: the windowed game, or with --headless the scripted runner that tests, bots and
// benchmarks drive.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/options.h"
#include "app/script_protocol.h"

namespace {

int RunHeadless(const app::Options& options) {
    app::GameSession session = app::StartGameSession(options);
    app::ScriptProtocol protocol(*session.engine, options.frameTime, session.clock);

    std::ifstream file;
    if (!options.script.empty()) {
        file.open(options.script);
        if (!file) {
            std::fprintf(stderr, "monster-isles: cannot read the script %s\n", options.script.c_str());
            return 2;
        }
    }
    std::istream& in = options.script.empty() ? std::cin : file;
    std::string line;
    std::string answer;
    while (std::getline(in, line)) {
        const bool goOn = protocol.Execute(line, &answer);
        if (!answer.empty()) {
            std::fwrite(answer.data(), 1, answer.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        }
        if (!goOn) break;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::fprintf(stderr, "monster-isles: %s\n%s", error.c_str(), app::kUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(app::kUsage, stdout);
        return 0;
    }
    try {
        if (options->headless) return RunHeadless(*options);
        std::fprintf(stderr, "monster-isles: this build has no window yet; run with --headless\n");
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "monster-isles: %s\n", e.what());
        return 1;
    }
}
