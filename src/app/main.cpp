// Monster Isles: the windowed game, or with --headless the scripted runner that tests, bots and
// benchmarks drive.
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "app/autoplay_game.h"
#include "app/game_session.h"
#include "app/options.h"
#include "app/script_protocol.h"
#include "platform/audio_sdl.h"
#include "platform/store_links.h"
#include "platform/window/gamepad_service.h"
#include "platform/window/window_service.h"

namespace {

app::AutoplaySettings AutoplaySettingsOf(const app::Options& options) {
    app::AutoplaySettings settings;
    settings.budgetSeconds = options.autoplaySeconds;
    return settings;
}

bool AnyKeyDown(engine::Engine& e) {
    for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k) {
        if (e.input().GetKeyDown(static_cast<engine::Key>(k))) return true;
    }
    return false;
}

// Answers every line of a script, printing each answer on its own line; the end of the script is
// the end of the run, and the game hears that it quits.
int RunScript(engine::Engine& e, app::ScriptProtocol& protocol, const std::string& script) {
    std::ifstream file;
    if (!script.empty()) {
        file.open(script);
        if (!file) {
            std::fprintf(stderr, "monster-isles: cannot read the script %s\n", script.c_str());
            return 2;
        }
    }
    std::istream& in = script.empty() ? std::cin : file;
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
    e.RaiseApplicationQuit();
    return 0;
}

// The game in a window. With --script the script drives it frame by frame (and can take
// screenshots); otherwise the player does, in real time.
int RunWindowed(const app::Options& options) {
    app::GameSession session = app::StartGameSession(options);
    engine::Engine& e = *session.engine;
    std::string error;
    auto window = engine::CreateWindowService(e, {}, &error);
    if (!window) {
        std::fprintf(stderr, "monster-isles: cannot open the game window: %s\n", error.c_str());
        return 1;
    }
    if (auto audio = engine::CreateSdlAudioDevice(e.log())) e.SetAudioDevice(std::move(audio));
    if (options.script.empty()) {
        std::shared_ptr<engine::LinkOpener> links = engine::CreateSystemLinkOpener(e.log());
        e.SetService(std::move(links));
    }
    // A gamepad plays the player's game; a script plays alone, whatever is plugged in.
    std::unique_ptr<engine::GamepadService> pads;
    if (options.script.empty()) {
        std::string why;
        pads = engine::GamepadService::Create(e, &why);
        if (!pads) e.log().Warning("no gamepads: " + why);
    }

    if (!options.script.empty()) {
        app::ScriptProtocol protocol(e, options.frameTime, session.clock);
        protocol.AddCommand("screenshot", [&window](const app::ScriptProtocol::Args& a) {
            if (a.size() != 1) return app::ScriptProtocol::Error("usage: screenshot FILE");
            if (!window->Screenshot(a[0])) return app::ScriptProtocol::Error("could not write " + a[0]);
            engine::Json j = engine::Json::MakeObject();
            j.Set("screenshot", a[0]);
            return j;
        });
        return RunScript(e, protocol, options.script);
    }

    // The demo: the game plays itself at normal speed until a key is pressed.
    std::unique_ptr<app::ScriptProtocol> hands;
    std::unique_ptr<app::AutoplayGame> demo;
    if (options.autoplay) {
        hands = std::make_unique<app::ScriptProtocol>(e, options.frameTime, session.clock);
        demo = std::make_unique<app::AutoplayGame>(e, *hands, AutoplaySettingsOf(options));
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!window->quitRequested()) {
        const auto now = Clock::now();
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        e.Frame(dt);
        if (demo && !demo->over()) {
            if (AnyKeyDown(e)) demo->Stop("stopped by a key");
            demo->Tick();
        }
        // Pace to the game's frame-rate target where the display does not (no vsync, off-screen).
        const int target = e.time().targetFrameRate;
        if (target > 0) {
            const auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(1.0 / target));
            if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
        }
    }
    // The window was closed.
    e.RaiseApplicationQuit();
    return 0;
}

// Plays the whole game headless as fast as the machine allows, says how it went on standard output,
// and writes the balance report when asked.
int RunAutoplay(const app::Options& options) {
    app::GameSession session = app::StartGameSession(options);
    engine::Engine& e = *session.engine;
    e.log().SetEcho(false);
    app::ScriptProtocol protocol(e, options.frameTime, session.clock);
    app::AutoplayGame game(e, protocol, AutoplaySettingsOf(options));
    game.Play(options.frameTime);
    e.RaiseApplicationQuit();
    std::printf(
        "{\"end\":%s,\"finished\":%s,\"gameSeconds\":%.1f,\"wallSeconds\":%.2f,\"medals\":%d,"
        "\"islandsReached\":%d,\"breaches\":%zu}\n",
        engine::Json(game.end()).Dump().c_str(), game.finished() ? "true" : "false", game.gameSeconds(),
        game.wallSeconds(), game.journal().medals(), game.journal().highestIsland() + 1,
        game.watch().breaches().size());
    for (const auto& b : game.watch().breaches()) std::fprintf(stderr, "monster-isles: %s\n", b.c_str());
    if (!options.report.empty() && !game.WriteReport(options.report)) {
        std::fprintf(stderr, "monster-isles: cannot write the report to %s\n",
                     options.report.string().c_str());
        return 1;
    }
    return game.finished() && game.watch().breaches().empty() ? 0 : 3;
}

int RunHeadless(const app::Options& options) {
    if (options.autoplay) return RunAutoplay(options);
    app::GameSession session = app::StartGameSession(options);
    app::ScriptProtocol protocol(*session.engine, options.frameTime, session.clock);
    return RunScript(*session.engine, protocol, options.script);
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
        return RunWindowed(*options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "monster-isles: %s\n", e.what());
        return 1;
    }
}
