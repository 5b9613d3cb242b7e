/*
 * Turns one line of text into a call on the running engine and the result into one line of JSON.
 * The constructor fills `commands_` with handlers, `Execute` splits a line with `SplitWords`,
 * looks up the first word and hands the rest to the handler it finds. Handlers check their
 * arguments before they touch the engine and report trouble by returning `Error`, so a bad line
 * leaves the run going. `frames` and `seconds` both advance the game through `RunFrames`, which
 * also keeps the settable clock in step with the engine's unscaled time. `quit` is not in the map:
 * `Execute` answers it directly.
 */
#include "app/script_protocol.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/ad_command.h"
#include "battle/animal.h"
#include "battle/battle_log.h"
#include "camera/camera_follow.h"
#include "platform/animation/animator.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/preference_store.h"
#include "platform/render/camera.h"
#include "platform/scene_file.h"
#include "platform/ui/button.h"
#include "platform/ui/dynamic_joystick.h"
#include "platform/ui/text.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace app {

using engine::Json;

namespace {

// True only if the whole text is one number: for "12x" `from_chars` stops at the x, the end
// pointer does not match and the result is false. `out` may already hold 12 by then, so callers
// must not read it after a failure. Overflow, a leading space and a leading plus sign fail too.
bool ParseLong(const std::string& s, long long& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

bool ParseDouble(const std::string& s, double& out) {
    return ScriptProtocol::ParseNumber(s, out);
}

Json Vec3(const glm::vec3& v) {
    return Json(Json::Array{v.x, v.y, v.z});
}

}  // namespace

// `from_chars` ignores the locale, so the decimal separator is a point on every machine. It also
// accepts the texts "inf" and "nan", which is why `isfinite` is needed; range checks written as `x
// < low || x > high` would let a NaN through.
bool ScriptProtocol::ParseNumber(const std::string& s, double& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty() && std::isfinite(out);
}

// Quoted and plain runs join into one word: `get "Main Camera"/Lens` gives `get` and `Main
// Camera/Lens`. `error` must point to a string, and it is written only when the result is empty.
std::optional<std::vector<std::string>> SplitWords(std::string_view line, std::string* error) {
    // The carriage return counts as a blank, so a script saved with Windows line ends does not
    // carry one in its last word.
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        // Without this stop, blanks at the end of a line would push one extra empty word.
        if (i == line.size()) break;
        std::string word;
        // A word is plain characters and quoted runs, glued together until a space outside quotes.
        while (i < line.size() && !isSpace(line[i])) {
            // Outside quotes a backslash is an ordinary character; the escape rules below hold
            // only inside them.
            if (line[i] != '"') {
                word += line[i++];
                continue;
            }
            ++i;
            // The inner loop can end at a closing quote or at the end of the line, and `closed`
            // tells the two apart.
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // The end of the line is tested first, so `line[i]` is read only when there is
                    // a character after the backslash. Inside quotes `\n` is refused rather than
                    // taken as a line break.
                    if (i == line.size() || (line[i] != '"' && line[i] != '\\')) {
                        *error = "inside quotes only \\\" and \\\\ are escapes";
                        return std::nullopt;
                    }
                    word += line[i++];
                    continue;
                }
                word += c;
            }
            if (!closed) {
                *error = "a quote is not closed";
                return std::nullopt;
            }
        }
        // A bare `""` arrives here as an empty word and is kept, which lets a script pass an empty
        // argument on purpose.
        words.push_back(std::move(word));
    }
    return words;
}

// Failure is an ordinary answer with an `error` key; nothing is thrown and nothing is logged.
Json ScriptProtocol::Error(std::string message) {
    Json j = Json::MakeObject();
    j.Set("error", std::move(message));
    return j;
}

// The handlers capture `this`, so the protocol object has to stay at one address for as long as
// they can be called. A copy would carry handlers that still act on the first object.
ScriptProtocol::ScriptProtocol(engine::Engine& engine, double frameTime, engine::ManualClock* clock)
    : engine_(engine), frameTime_(frameTime), clock_(clock) {
    AddAdCommand(*this, engine_);
    AddCommand("frames", [this](const Args& a) {
        long long n = 0;
        // The argument count is tested before `a[0]` is read. Zero is allowed: it runs nothing and
        // reports the present frame and time.
        if (a.size() != 1 || !ParseLong(a[0], n) || n < 0 || n > kMaxFrames)
            return Error("usage: frames N (0 <= N <= " + std::to_string(kMaxFrames) + ")");
        return RunFrames(n);
    });
    AddCommand("seconds", [this](const Args& a) {
        double s = 0;
        if (a.size() != 1 || !ParseDouble(a[0], s) || s < 0 || s > kMaxSeconds)
            return Error(
                "usage: seconds S (0 <= S <= " + std::to_string(static_cast<long long>(kMaxSeconds)) + ")");
        // The floor of 1e-6 under the frame time keeps a zero from making the quotient infinite,
        // which the cast to `long long` could not hold.
        const double until = engine_.time().unscaledTime() + s;
        // Unscaled time, so a paused game still lets the script go on. The frame count is bounded
        // too, in case the frame time were too short to move the clock.
        const auto most = static_cast<long long>(std::ceil(s / std::max(frameTime_, 1e-6))) + 1;
        // With S = 1 and a frame of 0.02 the bound is 50 + 1 = 51, and the clock normally ends the
        // loop after 50. The 1e-9 forgives rounding in the summed time, which could otherwise cost
        // one frame more. S = 0 runs no frame.
        for (long long n = 0; n < most && engine_.time().unscaledTime() + 1e-9 < until; ++n) RunFrames(1);
        return FrameAnswer();
    });
    // The unnamed parameter means that extra words are ignored instead of being answered with a
    // usage error; `player` and `animals` do the same.
    AddCommand("scene", [this](const Args&) {
        Json::Array names;
        for (const auto& n : engine_.LoadedSceneNames()) names.emplace_back(n);
        Json j = Json::MakeObject();
        j.Set("scenes", Json(std::move(names)));
        return j;
    });
    AddCommand("pref", [this](const Args& a) { return Pref(a); });
    AddCommand("call", [this](const Args& a) {
        if (a.empty()) return Error("usage: call Class.Operation [ARGS...]");
        // `a.begin() + 1` is valid because the empty case has already returned.
        const Args rest(a.begin() + 1, a.end());
        // A value returned by `Call` is the reason for a failure; an empty result means that the
        // operation ran.
        if (auto error = engine_.operations().Call(engine_, a[0], rest)) return Error(*error);
        Json j = Json::MakeObject();
        j.Set("called", a[0]);
        return j;
    });
    AddCommand("click", [this](const Args& a) {
        if (a.size() != 1) return Error("usage: click PATH");
        engine::GameObject* o = engine_.FindByPath(a[0]);
        if (o == nullptr) return Error("no object at " + a[0]);
        auto* button = o->GetComponent<engine::Button>();
        if (button == nullptr) return Error(a[0] + " is not a button");
        Json j = Json::MakeObject();
        // The value is what `Click` returned, not a fixed true, so a script should read it and not
        // just look for a missing `error`.
        j.Set("clicked", button->Click());
        return j;
    });
    // A button held down and let go, as a player holds the map's panning buttons.
    for (const char* phase : {"press", "release"}) {
        // Copied into a `std::string`, so that the handler owns its name after the loop has ended
        // and `==` below compares text, not pointers.
        const std::string name = phase;
        AddCommand(name, [this, name](const Args& a) {
            if (a.size() != 1) return Error("usage: " + name + " PATH");
            engine::GameObject* o = engine_.FindByPath(a[0]);
            if (o == nullptr) return Error("no object at " + a[0]);
            auto* button = o->GetComponent<engine::Button>();
            if (button == nullptr) return Error(a[0] + " is not a button");
            Json j = Json::MakeObject();
            j.Set(name == "press" ? "pressed" : "released",
                  name == "press" ? button->Press() : button->Release());
            return j;
        });
    }
    AddInspectionCommands();
    AddCommand("get", [this](const Args& a) { return Get(a); });
    AddCommand("objects", [this](const Args& a) { return Objects(a); });
    AddCommand("inspect", [this](const Args& a) { return Inspect(a); });
    AddCommand("key", [this](const Args& a) {
        engine::Key key{};
        // The tests run from left to right: the count guards `a[0]` and `a[1]`, and `key` is used
        // only after `KeyFromName` has accepted the name.
        if (a.size() != 2 || (a[0] != "down" && a[0] != "up") || !engine::KeyFromName(a[1].c_str(), &key)) {
            return Error(
                "usage: key down|up KEY (W, A, S, D, Up, Down, Left, Right, Space, Escape, Enter, Tab, M)");
        }
        engine_.input().SetKey(key, a[0] == "down");
        Json j = Json::MakeObject();
        j.Set("key", a[1]);
        j.Set("down", a[0] == "down");
        return j;
    });
    AddCommand("clock", [this](const Args& a) {
        if (clock_ == nullptr) return Error("this run uses the machine's clock");
        long long h = 0;
        long long m = 0;
        long long s = 0;
        // A wrong number of arguments becomes an empty text, which has no colon and so ends in the
        // same usage error as a malformed time.
        const auto parts = a.size() == 1 ? a[0] : std::string();
        const auto c1 = parts.find(':');
        const auto c2 = c1 == std::string::npos ? std::string::npos : parts.find(':', c1 + 1);
        // For "09:30:05" the colons are at 2 and 5, and the pieces "09", "30" and "05" give 9, 30
        // and 5. A further colon would stay in the last piece, where `ParseLong` refuses it.
        // Single digits such as "9:5:7" pass.
        if (c2 == std::string::npos || !ParseLong(parts.substr(0, c1), h) ||
            !ParseLong(parts.substr(c1 + 1, c2 - c1 - 1), m) || !ParseLong(parts.substr(c2 + 1), s) ||
            h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) {
            return Error("usage: clock HH:MM:SS");
        }
        // The time of day is set together with the unscaled time of this moment, the same time
        // base that `RunFrames` passes on after each frame.
        clock_->Set({static_cast<int>(h), static_cast<int>(m), static_cast<int>(s)},
                    engine_.time().unscaledTime());
        Json j = Json::MakeObject();
        j.Set("clock", parts);
        return j;
    });
    AddCommand("joystick", [this](const Args& a) { return Joystick(a); });
    AddCommand("player", [this](const Args&) { return PlayerState(); });
    AddCommand("battlelog", [this](const Args& a) {
        long long last = 0;
        // `last` stays 0 when no number is given, so `battlelog 0` asks for the same thing as
        // `battlelog`.
        if (a.size() > 1 || (a.size() == 1 && (!ParseLong(a[0], last) || last < 0))) {
            return Error("usage: battlelog [N] (the newest N entries; all when left out)");
        }
        const game::BattleLog& log = game::BattleLog::Of(engine_);
        Json::Array entries;
        std::string error;
        const std::string lines = log.ToJsonLines(static_cast<std::size_t>(last));
        std::size_t start = 0;
        // The log comes as text with one JSON object per line and is parsed again to be nested in
        // the answer. Empty lines and lines that do not parse are skipped. A last line without a
        // newline ends at `lines.size()`, and `start` then moves past the end and stops the loop.
        while (start < lines.size()) {
            std::size_t end = lines.find('\n', start);
            if (end == std::string::npos) end = lines.size();
            if (end > start) {
                if (auto entry = Json::Parse(std::string_view(lines).substr(start, end - start), &error)) {
                    entries.push_back(std::move(*entry));
                }
            }
            start = end + 1;
        }
        Json j = Json::MakeObject();
        // Taken from the log's own counter and not from the list, so it can be larger than the
        // number of entries when N limits the answer.
        j.Set("total", static_cast<std::int64_t>(log.totalAppended()));
        j.Set("entries", Json(std::move(entries)));
        return j;
    });
    AddCommand("animals", [this](const Args&) {
        Json::Array list;
        for (game::Animal* a : engine_.FindObjectsOfType<game::Animal>()) {
            Json o = Json::MakeObject();
            o.Set("path", engine_.PathOf(a->gameObject()));
            o.Set("kind", a->idAnimal);
            o.Set("name", a->nameAnimal);
            o.Set("team", a->idTeam);
            o.Set("status", static_cast<int>(a->status));
            o.Set("hp", a->hp);
            o.Set("maxHP", a->maxHP);
            // The level as stored, counted from zero: a monster reported as 4 shows 5 on its
            // panel.
            o.Set("level", a->level);
            o.Set("isDeath", a->isDeath);
            o.Set("position", Vec3(a->transform().position()));
            list.push_back(std::move(o));
        }
        Json j = Json::MakeObject();
        j.Set("animals", Json(std::move(list)));
        return j;
    });
    AddCommand("teleport", [this](const Args& a) {
        double x = 0;
        double y = 0;
        double z = 0;
        // All three numbers are parsed before the player is moved, so a bad Z does not leave it
        // half way.
        if (a.size() != 3 || !ParseDouble(a[0], x) || !ParseDouble(a[1], y) || !ParseDouble(a[2], z)) {
            return Error("usage: teleport X Y Z");
        }
        game::Player* player = engine_.FindObjectOfType<game::Player>();
        if (player == nullptr) return Error("there is no player in the loaded scenes");
        player->transform().SetPosition({x, y, z});
        return PlayerState();
    });
    // `log` is every kept message; `log errors` only those written as errors.
    AddCommand("log", [this](const Args& a) {
        if (!a.empty() && (a.size() != 1 || a[0] != "errors")) return Error("usage: log [errors]");
        Json::Array lines;
        if (a.empty()) {
            for (const auto& m : engine_.log().Messages()) lines.emplace_back(m);
        } else {
            for (const auto& m : engine_.log().Errors()) lines.emplace_back(m);
        }
        Json j = Json::MakeObject();
        j.Set("log", Json(std::move(lines)));
        return j;
    });
}

Json ScriptProtocol::Joystick(const Args& a) {
    // The joystick is looked up again at each call instead of being kept, since the manager and
    // its objects can change when scenes are loaded.
    game::GameManager* manager = game::GameManager::Instance;
    engine::DynamicJoystick* joystick =
        manager != nullptr && manager->dynamicJoystick
            ? manager->dynamicJoystick->GetComponent<engine::DynamicJoystick>()
            : nullptr;
    if (joystick == nullptr) return Error("there is no joystick in the loaded scenes");
    Json j = Json::MakeObject();
    if (a.size() == 1 && a[0] == "release") {
        joystick->ReleaseOverride();
        j.Set("held", false);
        return j;
    }
    double h = 0;
    double v = 0;
    // `ParseDouble` has already refused NaN, which would slip past these four comparisons.
    if (a.size() != 2 || !ParseDouble(a[0], h) || !ParseDouble(a[1], v) || h < -1 || h > 1 || v < -1 ||
        v > 1) {
        return Error("usage: joystick H V (each in -1..1) | joystick release");
    }
    joystick->SetOverride(static_cast<float>(h), static_cast<float>(v));
    j.Set("held", true);
    // Read back from the joystick, so the script sees the values the joystick now reports and not
    // an echo of its own words.
    j.Set("horizontal", joystick->Horizontal());
    j.Set("vertical", joystick->Vertical());
    return j;
}

// Serves both `player` and `teleport`, so a teleport answers with the state after the move.
Json ScriptProtocol::PlayerState() {
    game::Player* player = engine_.FindObjectOfType<game::Player>();
    if (player == nullptr) return Error("there is no player in the loaded scenes");
    Json j = Json::MakeObject();
    j.Set("position", Vec3(player->transform().position()));
    j.Set("yaw", player->transform().eulerAngles().y);
    // A player without a rigidbody reports zero velocity, so the key is present either way.
    j.Set("velocity", Vec3(player->rig ? player->rig->velocity() : glm::vec3(0.0f)));
    Json flags = Json::MakeObject();
    flags.Set("isRun", player->isRun);
    flags.Set("isInBattle", player->isInBattle);
    flags.Set("isCatch", player->isCatch);
    flags.Set("isFaceToNPC", player->isFaceToNPC);
    flags.Set("isFaceToBoat", player->isFaceToBoat);
    flags.Set("isStop", player->isStop);
    j.Set("flags", std::move(flags));
    // The `camera` key is left out when there is no manager or no follow camera, so a script has
    // to allow for its absence.
    if (game::GameManager::Instance != nullptr && game::GameManager::Instance->cameraFollow) {
        const game::CameraFollow& camera = *game::GameManager::Instance->cameraFollow;
        Json c = Json::MakeObject();
        c.Set("focalLength", camera.camera ? camera.camera->focalLength : 0.0f);
        // The order decides when several flags are set: with `isCatch` and `isInBattle` both true
        // the mode is "closeup", and `isInStadium` wins over both.
        c.Set("mode", camera.isInStadium  ? "stadium"
                      : camera.isCatch    ? "closeup"
                      : camera.isInBattle ? "battle"
                                          : "follow");
        c.Set("position", Vec3(camera.transform().position()));
        c.Set("pitch", camera.transform().eulerAngles().x);
        j.Set("camera", std::move(c));
    }
    return j;
}

// `time` is the engine's `time()`, while `seconds` waits on `unscaledTime()`, so after `seconds 1`
// the reported time need not have grown by 1.
Json ScriptProtocol::FrameAnswer() const {
    Json j = Json::MakeObject();
    j.Set("frame", engine_.time().frameCount());
    j.Set("time", engine_.time().time());
    return j;
}

Json ScriptProtocol::RunFrames(long long count) {
    for (long long i = 0; i < count; ++i) {
        engine_.Frame(frameTime_);
        // Set after the frame, so code that reads the clock during a frame sees the time at which
        // the previous frame ended.
        if (clock_ != nullptr) clock_->SetUnscaledTime(engine_.time().unscaledTime());
    }
    return FrameAnswer();
}

Json ScriptProtocol::Get(const Args& a) {
    if (a.size() != 1) return Error("usage: get PATH");
    engine::GameObject* o = engine_.FindByPath(a[0]);
    if (o == nullptr) return Error("no object at " + a[0]);
    Json j = Json::MakeObject();
    j.Set("path", engine_.PathOf(*o));
    j.Set("active", o->activeSelf());
    j.Set("activeInHierarchy", o->activeInHierarchy());
    j.Set("position", Vec3(o->transform().position()));
    j.Set("rotation", Vec3(o->transform().eulerAngles()));
    j.Set("localScale", Vec3(o->transform().localScale));
    Json::Array children;
    // Only the names of direct children are listed; a script goes deeper by asking for a longer
    // path.
    for (int i = 0; i < o->childCount(); ++i) children.emplace_back(o->GetChild(i)->name());
    j.Set("children", Json(std::move(children)));
    if (auto* text = o->GetComponent<engine::Text>()) j.Set("text", text->text);
    return j;
}

Json ScriptProtocol::Pref(const Args& a) {
    if (!engine_.hasPrefs()) return Error("no preference store");
    engine::PreferenceStore& store = engine_.prefs();
    if (a.size() == 2 && a[0] == "get") {
        Json j = Json::MakeObject();
        j.Set("key", a[1]);
        const auto type = store.TypeOf(a[1]);
        // An unknown key is not an error. Type and value are null, which lets a script tell a
        // missing key from a stored 0 or an empty text.
        if (!type) {
            j.Set("type", Json());
            j.Set("value", Json());
        } else if (*type == engine::PreferenceStore::Type::Int) {
            j.Set("type", "int");
            j.Set("value", store.ReadInt(a[1]));
        } else if (*type == engine::PreferenceStore::Type::Float) {
            j.Set("type", "float");
            j.Set("value", store.ReadFloat(a[1]));
        } else {
            j.Set("type", "text");
            j.Set("value", store.ReadText(a[1]));
        }
        return j;
    }
    // Three words are enough only for text: `pref set text KEY` stores an empty string, while
    // `pref set int KEY` falls through to the usage error.
    if ((a.size() == 4 || (a.size() == 3 && a[1] == "text")) && a[0] == "set") {
        const std::string& key = a[2];
        const std::string value = a.size() == 4 ? a[3] : std::string();
        if (a[1] == "int") {
            long long v = 0;
            // The range is checked before the cast: 3000000000 fits a `long long` but not an
            // `int`, and is refused instead of being cut down.
            if (!ParseLong(value, v) || v < INT32_MIN || v > INT32_MAX) return Error("not an int: " + value);
            store.WriteInt(key, static_cast<int>(v));
        } else if (a[1] == "float") {
            double v = 0;
            if (!ParseDouble(value, v)) return Error("not a float: " + value);
            store.WriteFloat(key, static_cast<float>(v));
        } else if (a[1] == "text") {
            store.WriteText(key, value);
        } else {
            return Error("usage: pref set int|float|text KEY VALUE");
        }
        // Answers by reading the store, so the script sees what was kept, for a float with the
        // precision of a float, and not the text it sent.
        return Pref({"get", key});
    }
    return Error("usage: pref get KEY | pref set int|float|text KEY VALUE");
}

Json ScriptProtocol::Objects(const Args& a) {
    if (a.size() != 1) return Error("usage: objects TYPE");
    Json::Array list;
    // When the search finds nothing the answer is an empty list, not an error.
    for (engine::Behaviour* b : engine_.FindBehavioursByTypeName(a[0])) {
        Json o = Json::MakeObject();
        o.Set("path", engine_.PathOf(b->gameObject()));
        o.Set("active", b->gameObject().activeSelf());
        list.push_back(std::move(o));
    }
    Json j = Json::MakeObject();
    j.Set("objects", Json(std::move(list)));
    return j;
}

Json ScriptProtocol::Inspect(const Args& a) {
    if (a.size() != 1) return Error("usage: inspect PATH");
    engine::GameObject* o = engine_.FindByPath(a[0]);
    if (o == nullptr) return Error("no object at " + a[0]);
    Json components = Json::MakeObject();
    for (const auto& c : o->components()) {
        components.Set(c->TypeName(), engine::ComponentFieldsToJson(*c, engine_));
    }
    Json j = Json::MakeObject();
    j.Set("path", engine_.PathOf(*o));
    j.Set("components", std::move(components));
    // The animator's state goes beside `components` under a key of its own, present only if the
    // object has one; the audio source below is handled alike.
    if (auto* animator = o->GetComponent<engine::Animator>()) j.Set("animator", AnimatorState(*animator));
    if (auto* source = o->GetComponent<engine::AudioSource>())
        j.Set("audioSource", AudioSourceState(*source));
    return j;
}

// An empty answer together with true means that there is nothing to print, as for a blank line or
// a comment. `answer` must not be null.
bool ScriptProtocol::Execute(std::string_view line, std::string* answer) {
    answer->clear();
    const std::size_t first = line.find_first_not_of(" \t\r");
    // Comments are recognised before the line is split, so an unclosed quote in a comment is not
    // reported.
    if (first == std::string_view::npos || line[first] == '#') return true;
    std::string splitError;
    const auto split = SplitWords(line, &splitError);
    if (!split) {
        *answer = Error(splitError).Dump();
        return true;
    }
    const Args& words = *split;
    if (words.empty()) return true;
    // Tested before the map, so a handler registered under the name `quit` would not be reached.
    // This is the one path that returns false.
    if (words[0] == "quit") {
        Json j = Json::MakeObject();
        j.Set("quit", true);
        *answer = j.Dump();
        return false;
    }
    const auto it = commands_.find(words[0]);
    if (it == commands_.end()) {
        *answer = Error("unknown command " + words[0]).Dump();
        return true;
    }
    // The handler does not get the command's own name: its `a[0]` is the first argument.
    const Args rest(words.begin() + 1, words.end());
    *answer = it->second(rest).Dump();
    return true;
}

}  // namespace app
