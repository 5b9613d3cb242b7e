// The real game, headless and in this process: the same session and script protocol the binary
// runs, on a data directory of the test's own.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "app/game_session.h"
#include "app/script_protocol.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/preference_store.h"
#include "support/temp_dir.h"

namespace testing_support {

class HeadlessGame {
public:
    // `ads` picks the ad network (the runner's scripted one unless asked otherwise).
    explicit HeadlessGame(const std::filesystem::path& dataDir, std::uint64_t seed = 1,
                          app::Options::Ads ads = app::Options::Ads::Automatic) {
        app::Options options;
        options.headless = true;
        options.ads = ads;
        options.dataDir = dataDir;
        options.seed = seed;
        options.seedGiven = true;
        session_ = app::StartGameSession(options);
        session_.engine->log().SetEcho(false);
        protocol_ =
            std::make_unique<app::ScriptProtocol>(*session_.engine, options.frameTime, session_.clock);
    }

    // Runs one protocol command and returns its answer.
    engine::Json Run(const std::string& command) {
        std::string answer;
        protocol_->Execute(command, &answer);
        auto json = engine::Json::Parse(answer);
        if (!json) throw std::runtime_error("not JSON: " + answer);
        return *json;
    }

    // Runs one protocol line as the runner reads it; the raw answer (empty for a comment), and false
    // after `quit`.
    bool Execute(const std::string& line, std::string* answer) { return protocol_->Execute(line, answer); }

    // Runs until the open world and its area are there (the logo takes 6 s).
    void RunToWorld() {
        for (int i = 0; i < 60 * 10 && !engine().FindObjectByName("Area" + std::to_string(AreaId() + 1));
             ++i) {
            engine().Frame(1.0 / 60);
        }
        engine().Frame(1.0 / 60);  // the frame on which the controller sees the area loaded
    }

    int AreaId() { return engine().prefs().ReadInt("AreaID"); }
    engine::Engine& engine() { return *session_.engine; }
    engine::PreferenceStore& prefs() { return session_.engine->prefs(); }

private:
    app::GameSession session_;
    std::unique_ptr<app::ScriptProtocol> protocol_;
};

}  // namespace testing_support
