// The headless runner's script protocol: one command per line in, one line of JSON out.
//
//   frames N | seconds S | scene | pref get KEY | pref set int|float|text KEY VALUE
//   call Class.Operation [ARGS...] | click PATH | get PATH | objects TYPE | inspect PATH
//   key down|up KEY | joystick H V | joystick release | player | teleport X Y Z | animals
//   clock HH:MM:SS | log | ad [load|fail|open|reward|close] | render | timescale [get | set V] | quit
//
// Blank lines and lines starting with '#' are comments and get no answer. A bad command answers
// {"error": "..."} and the run goes on. A word in double quotes may hold spaces ("Gameplay/Main
// Camera"); inside quotes \" is a quote and \\ a backslash. `frames` takes at most kMaxFrames and
// `seconds` at most kMaxSeconds, so that a typo cannot hang a run.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

namespace engine {
class Animator;
class AudioSource;
class Engine;
class ManualClock;
}  // namespace engine

namespace app {

class ScriptProtocol {
public:
    using Args = std::vector<std::string>;
    // Ten hours of play at 60 frames a second, in frames and in seconds.
    static constexpr long long kMaxFrames = 2'160'000;
    static constexpr double kMaxSeconds = 36'000.0;
    using Handler = std::function<engine::Json(const Args&)>;

    // `frameTime` is the unscaled length of one headless frame; `clock` is the settable clock of the
    // run (or null when the run uses the machine's clock).
    ScriptProtocol(engine::Engine& engine, double frameTime, engine::ManualClock* clock);

    // Answers one line. Returns false for `quit` (after answering).
    bool Execute(std::string_view line, std::string* answer);

    // Adds or replaces a command; later subsystems (the window, the battle) add theirs here.
    void AddCommand(std::string name, Handler handler) { commands_[std::move(name)] = std::move(handler); }

    static engine::Json Error(std::string message);
    // A finite number, the whole text.
    static bool ParseNumber(const std::string& text, double& out);

private:
    engine::Json RunFrames(long long count);
    engine::Json FrameAnswer() const;
    engine::Json Get(const Args& args);
    engine::Json Pref(const Args& args);
    engine::Json Objects(const Args& args);
    engine::Json Inspect(const Args& args);
    engine::Json Joystick(const Args& args);
    engine::Json PlayerState();
    // script_inspection.cpp: `render`, `timescale`, and the live state `inspect` adds.
    void AddInspectionCommands();
    static engine::Json AnimatorState(const engine::Animator& animator);
    static engine::Json AudioSourceState(const engine::AudioSource& source);

    engine::Engine& engine_;
    double frameTime_;
    engine::ManualClock* clock_;
    std::map<std::string, Handler, std::less<>> commands_;
};

// The words of a line, split at spaces and tabs outside double quotes; nothing (and the reason in
// *error) for an unclosed quote or a bad escape.
std::optional<std::vector<std::string>> SplitWords(std::string_view line, std::string* error);

}  // namespace app
