/*
 * Turns the argument list into an Options value in one pass from left to right, then checks which
 * options may stand together. Values are stored as they are read, so a repeated option keeps its
 * last value. The first failure writes *error and returns nothing, which drops whatever was
 * gathered so far. main prints that message with kUsage after it and exits with 2.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>

namespace app {

// The extern declaration in options.h gives this constant external linkage; without it a const at
// namespace scope would be private to this file and main.cpp could not link to it.
const char* const kUsage =
    "usage: monster-isles [--headless] [--data-dir DIR] [--seed N] [--frame-time S] [--script FILE]\n"
    "                    [--ads NETWORK] [--autoplay [--report DIR] [--autoplay-seconds S]]\n"
    "  --headless       run without a window or sound, reading script commands (see README)\n"
    "  --data-dir DIR   where the profile is kept (default: $MONSTER_ISLES_DATA, else\n"
    "                   $XDG_DATA_HOME/monster-isles, else ~/.local/share/monster-isles)\n"
    "  --seed N         seed of the game's random numbers (default 1 headless, the clock otherwise)\n"
    "  --frame-time S   length of one headless frame in seconds (default 1/60)\n"
    "  --script FILE    read commands from FILE instead of standard input\n"
    "  --ads NETWORK    scripted (the runner's `ad` command; default headless), offline (the game's\n"
    "                   own ad cards; default in a window) or offline-failing (every load fails)\n"
    "  --autoplay       the game plays itself: headless as fast as it can, in a window at normal\n"
    "                   speed until a key is pressed (the offline ad network pays its ads)\n"
    "  --report DIR     with --autoplay: write the balance report (autoplay.json, balance.png) to DIR\n"
    "  --autoplay-seconds S  with --autoplay: play at most S game seconds\n";

// args leaves out the program name. error must not be null, since each failure writes through it;
// on success it is left untouched.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves i onto it, so the loop's own ++i then
        // steps past it: for "--seed 7", i goes from 0 to 1 here and to 2 in the loop. The next
        // argument is taken even if it starts with dashes.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                *error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument further along still fails instead of
            // showing the help.
            o.help = true;
        } else if (a == "--data-dir") {
            const std::string* v = value("a directory");
            if (v == nullptr) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--script") {
            const std::string* v = value("a file");
            if (v == nullptr) return std::nullopt;
            o.script = *v;
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (v == nullptr) return std::nullopt;
            const auto r = std::from_chars(v->data(), v->data() + v->size(), o.seed);
            // The end pointer must reach the end of the text, otherwise "12x" would pass as 12. A
            // minus sign, an empty value or a number beyond 64 bits fails through ec.
            if (r.ec != std::errc() || r.ptr != v->data() + v->size()) {
                *error = "--seed takes a whole number, not '" + *v + "'";
                return std::nullopt;
            }
            // Tells an explicit "--seed 1" from the default 1, which StartGameSession replaces
            // with a clock value in an unscripted window.
            o.seedGiven = true;
        } else if (a == "--frame-time") {
            const std::string* v = value("seconds");
            if (v == nullptr) return std::nullopt;
            const auto r = std::from_chars(v->data(), v->data() + v->size(), o.frameTime);
            // from_chars also reads "nan" and "inf", and a NaN would slip through both
            // comparisons, hence isfinite. Exactly 1 is accepted, 0 is not.
            if (r.ec != std::errc() || r.ptr != v->data() + v->size() || !std::isfinite(o.frameTime) ||
                o.frameTime <= 0 || o.frameTime > 1) {
                *error = "--frame-time takes seconds between 0 and 1, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--ads") {
            const std::string* v = value("a network");
            if (v == nullptr) return std::nullopt;
            // Automatic has no spelling here; it remains only when --ads is absent, and
            // InstallAdNetwork then chooses by run mode.
            if (*v == "scripted") {
                o.ads = Options::Ads::Scripted;
            } else if (*v == "offline") {
                o.ads = Options::Ads::Offline;
            } else if (*v == "offline-failing") {
                o.ads = Options::Ads::OfflineFailing;
            } else {
                *error = "--ads takes scripted, offline or offline-failing, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--report") {
            const std::string* v = value("a directory");
            if (v == nullptr) return std::nullopt;
            o.report = *v;
        } else if (a == "--autoplay-seconds") {
            const std::string* v = value("seconds");
            if (v == nullptr) return std::nullopt;
            const auto r = std::from_chars(v->data(), v->data() + v->size(), o.autoplaySeconds);
            // Zero is refused because a stored 0 means no limit, and the check after the loop
            // takes a value above 0 as the sign that the option was given.
            if (r.ec != std::errc() || r.ptr != v->data() + v->size() || !std::isfinite(o.autoplaySeconds) ||
                o.autoplaySeconds <= 0) {
                *error = "--autoplay-seconds takes a positive number of seconds, not '" + *v + "'";
                return std::nullopt;
            }
        } else {
            *error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop so that order does not matter: "--report out --autoplay" is as good
    // as the reverse.
    if ((!o.report.empty() || o.autoplaySeconds > 0) && !o.autoplay) {
        *error = "--report and --autoplay-seconds go with --autoplay";
        return std::nullopt;
    }
    // main would otherwise drop one of the two silently: headless, autoplay runs and the script is
    // not read; in a window, the script runs and the demo does not start.
    if (o.autoplay && !o.script.empty()) {
        *error = "--autoplay plays by itself and takes no --script";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
