// What the fuzzing tests share: a seeded source of script lines, random and mutated from a corpus of
// good ones, mutations of data files, the budget and seed from the environment, and the record of
// each case, written before it runs, so that a crash or a hang leaves the case that caused it.
//
//   MONSTER_ISLES_FUZZ_SECONDS  time budget of each fuzzing test (default 2; CI's sanitizer run: 30)
//   MONSTER_ISLES_FUZZ_SEED     seed of the cases (default 20261225)
//   MONSTER_ISLES_FUZZ_OUT      where the record of the running case goes (default: the temp folder)
//
// A case that fails is kept under tests/fuzz/regressions/: a script as NAME.script, a damaged data
// file as NAME.data/<path below assets>; every test run replays them all first.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/json.h"

namespace fuzz {

// Supplies the cases for fuzzing tests and says how long and where they run. A test takes the seed
// and hands it to a LineSource, then asks it for script lines while a Budget has time left.
// LineSource either damages a line of its corpus or builds a new one, and both ways draw from one
// random engine, so the same seed and the same order of calls give the same lines again. OutDir
// tells where a test may write its record, and RegressionDir with ReadLines brings kept scripts
// back for replay.
inline double BudgetSeconds() {
    const char* text = std::getenv("MONSTER_ISLES_FUZZ_SECONDS");
    // Unset and empty both mean 2 seconds. Text that does not start with a number reads as 0 in
    // strtod, which makes Budget::Left() false from the first call.
    return text != nullptr && *text != 0 ? std::strtod(text, nullptr) : 2.0;
}

inline std::uint64_t Seed() {
    const char* text = std::getenv("MONSTER_ISLES_FUZZ_SEED");
    // Read as decimal and stopped at the first character that is no digit: "12ab" gives 12 and
    // "0x10" gives 0. Text without leading digits gives seed 0, not the default.
    return text != nullptr && *text != 0 ? std::strtoull(text, nullptr, 10) : 20261225ULL;
}

// Unlike RegressionDir, this one makes the folder, so the caller can open a file in it straight
// away.
inline std::filesystem::path OutDir() {
    const char* text = std::getenv("MONSTER_ISLES_FUZZ_OUT");
    // An empty variable counts as unset; without this check the path would be empty and name no
    // folder to create.
    std::filesystem::path dir = text != nullptr && *text != 0
                                    ? std::filesystem::path(text)
                                    : std::filesystem::temp_directory_path() / "monster-isles-fuzz";
    // Makes missing parents too and does nothing when the folder is there already. If it can't be
    // made, this overload throws, so a wrong setting shows up here and not as a record that was
    // silently not written.
    std::filesystem::create_directories(dir);
    return dir;
}

// The macro has to be defined by the build as something a path can be made from. The folder is not
// created here, so iterating over it throws when it is missing.
inline std::filesystem::path RegressionDir() {
    return MONSTER_ISLES_FUZZ_REGRESSIONS;
}

// Ends when the budget is spent; counted from construction.
class Budget {
public:
    // The steady clock does not jump when the system's time is set, so a change of the wall clock
    // can neither stretch nor cut the budget.
    Budget() : start_(std::chrono::steady_clock::now()) {}
    bool Left() const {
        // Held as seconds in a double, so budgets such as 0.5 work. The answer changes nothing in
        // a running case: a caller that asks between cases can overrun by the length of the last
        // one.
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start_;
        return spent.count() < BudgetSeconds();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

// The lines of a script file, comments and blank lines included.
inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    // Binary mode leaves the bytes as they are, which matters for kept lines with odd bytes. A
    // carriage return at the end of a line therefore stays part of it.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    // The newline that ends the last line adds no empty line: "a\n\nb\n" gives "a", "" and "b". A
    // file that can't be opened gives an empty list, not an error.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every choice goes through rng_, so an additional draw, a reordered one or a longer list changes
// the lines that follow for a given seed. A script that must be kept should be kept as text, not
// as a seed.
class LineSource {
public:
    // Explicit, so that a plain number is not taken for a source by accident.
    explicit LineSource(std::uint64_t seed) : rng_(seed) {}

    // One line: half of them good lines with small mutations, the rest built from the command
    // words with arguments from the edges of what they take.
    std::string Next() {
        // Mutate takes its line by value, so the corpus entry it starts from stays intact for
        // later picks.
        std::string line = Pick(2) == 0 ? Mutate(Pick(Corpus())) : Build();
        return line;
    }

    // Gives 0 to n - 1, both included, so Pick(2) is a coin toss. n must be at least 1: with 0 the
    // unsigned n - 1 would wrap round to the largest value. The distribution is made anew for each
    // draw, so no state is kept outside rng_.
    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    // The list must not be empty, for the reason given at Pick(n). The result refers into the
    // list, so a caller with a local list has to use or copy it before the list goes away, as
    // Build does within its return expressions.
    template <class T>
    const T& Pick(const std::vector<T>& list) {
        return list[Pick(list.size())];
    }
    // This is the same engine that Next() uses: numbers drawn through it by a test also move the
    // lines that come after.
    std::mt19937_64& rng() { return rng_; }

private:
    // Built on the first call and shared by all sources. The entries with "frames" or "seconds"
    // mostly serve as "frames 1", since Mutate replaces a line in which the word is still whole;
    // they matter more when an edit breaks the word.
    static const std::vector<std::string>& Corpus() {
        static const std::vector<std::string> lines{"frames 1",
                                                    "frames 30",
                                                    "seconds 0.5",
                                                    "seconds 2",
                                                    "scene",
                                                    "pref get Gold",
                                                    "pref set int Gold 5000",
                                                    "pref set float SoundSlider 0.5",
                                                    "pref set text RateGame OK",
                                                    "call GameManager.ShowPetPopup",
                                                    "call GameManager.ShowMapPopup",
                                                    "call GameManager.CloseMapPopup",
                                                    "call GameManager.ShowAreaPopup",
                                                    "call GameManager.MoveToArea 1",
                                                    "call GameManager.ButtonReturnHome",
                                                    "call GameManager.UpdateAnimalInTeam",
                                                    "call GameManager.CreateGoldReceiveElement 50",
                                                    "call GameManager.FullHP",
                                                    "call GameManager.ShowSettingPopup",
                                                    "call Setting.OnClickQuality 3",
                                                    "call Setting.OnClickSound 0",
                                                    "call PopupPet.ButtonChooseAnimal 3",
                                                    "call PopupPet.ButtonAnimalInTeam 0",
                                                    "call PopupPet.ShowUnlockPanel 1",
                                                    "call PopupPet.BuyToUnlockRune 1",
                                                    "call CameraFollow.ZoomOut",
                                                    "call CameraFollow.BattleMode",
                                                    "call GameManager.UpdateCheckpointInMap 2",
                                                    "click Gameplay/Canvas/TopBar/GoldPanel",
                                                    "press Gameplay/#4/MapCanvas/ButtonMoveLeft",
                                                    "release Gameplay/#4/MapCanvas/ButtonMoveLeft",
                                                    "get Gameplay/Player",
                                                    "get \"Gameplay/Main Camera\"",
                                                    "objects Animal",
                                                    "objects PointSpawnAnimal",
                                                    "inspect Gameplay/GameManager",
                                                    "inspect Gameplay/Player",
                                                    "key down W",
                                                    "key up W",
                                                    "key down A",
                                                    "joystick 0.5 0.8",
                                                    "joystick release",
                                                    "player",
                                                    "teleport 23.9 0.5 7.4",
                                                    "teleport 0 0.5 -20",
                                                    "battlelog 3",
                                                    "animals",
                                                    "clock 23:59:50",
                                                    "log errors",
                                                    "render",
                                                    "timescale set 0",
                                                    "timescale set 1",
                                                    "timescale get",
                                                    "pref set int Team0 3",
                                                    "pref set int AreaID 2",
                                                    "pref set int CurrentIDCharacter 7"};
        return lines;
    }

    // An argument that is a number or nearly one. The values sit on both sides of the 32-bit
    // limits (2147483647 and 2147483648), go past the range of float (1e39) while still fitting a
    // double, or are written in ways that parsers treat differently, such as "1,5", "+3" and
    // "0x10". The empty one leaves just the space that Build puts before an argument.
    std::string Number() {
        static const std::vector<std::string> numbers{
            "0",    "1",     "-1",    "2",          "3",           "5",          "6",
            "9",    "21",    "22",    "29",         "59",          "60",         "99",
            "-5",   "255",   "65536", "2147483647", "-2147483648", "2147483648", "923372036854775808",
            "1e39", "-1e39", "nan",   "inf",        "-inf",        "0.5",        "1e-9",
            "",     "0x10",  "1,5",   "+3",         "007"};
        return Pick(numbers);
    }

    // An argument that is a path, a name or a keyword, good or broken. Some have an unclosed
    // quote, an escaped quote or a space outside quotes, to try the splitting of the line. Others
    // hold bytes that are not valid UTF-8, among them a three-byte character cut after its second
    // byte, to try how such text comes back in a JSON answer.
    std::string Word() {
        static const std::vector<std::string> words{"Gameplay",
                                                    "Gameplay/Player",
                                                    "Gameplay/GameManager",
                                                    "Gameplay/Canvas",
                                                    "Gameplay/#4",
                                                    "Gameplay/#99",
                                                    "Logo",
                                                    "Area1",
                                                    "DontDestroyOnLoad/SoundManager",
                                                    "\"Gameplay/Main Camera\"",
                                                    "\"unclosed",
                                                    "Gameplay//Player",
                                                    "/",
                                                    "#",
                                                    "#-1",
                                                    "Gameplay/#0/#0/#0",
                                                    "GameManager.MoveToArea",
                                                    "Nobody.Does",
                                                    "Gold",
                                                    "AreaID",
                                                    "Team0",
                                                    "SoundSlider",
                                                    "int",
                                                    "float",
                                                    "text",
                                                    "get",
                                                    "set",
                                                    "down",
                                                    "up",
                                                    "W",
                                                    "release",
                                                    "errors",
                                                    "\xff\xfe",
                                                    "caf\xc3\xa9",
                                                    "\xe2\x82",
                                                    "\"a\\\"b\"",
                                                    "\"\"",
                                                    "\t",
                                                    "a b"};
        return Pick(words);
    }

    // Builds a line from a command word and up to three arguments, with more specific forms for
    // the commands where blind arguments would rarely get far or could run too long. The result
    // does not pass through Mutate, so the limit on time commands has to be kept here as well.
    std::string Build() {
        // Real commands stand beside ones that should lead nowhere: an unknown word, a lone "#",
        // an empty command and "FRAMES". The last differs in case from "frames", so it skips the
        // branch below and gets random arguments.
        static const std::vector<std::string> commands{
            "frames",     "seconds",   "scene",   "pref",    "call",  "click",    "press",
            "release",    "get",       "objects", "inspect", "key",   "joystick", "player",
            "teleport",   "battlelog", "animals", "clock",   "log",   "render",   "timescale",
            "screenshot", "bogus",     "#",       "",        "FRAMES"};
        // Targets for "call", so that a good share of those lines name an operation and the random
        // part falls on its arguments.
        static const std::vector<std::string> operations{"GameManager.MoveToArea",
                                                         "GameManager.ChangeArea",
                                                         "GameManager.UpdateCheckpointInMap",
                                                         "GameManager.ButtonEvolveAnimal",
                                                         "GameManager.WatchAdToEvolveAnimal",
                                                         "GameManager.CreateGoldReceiveElement",
                                                         "GameManager.CreateGemReceiveElement",
                                                         "GameManager.ShowNPCPopup",
                                                         "GameManager.CatchAnimal",
                                                         "GameManager.BuyCatchAnimalObject",
                                                         "GameManager.TeleportToCheckpointOrNPC",
                                                         "PopupPet.ButtonChooseAnimal",
                                                         "PopupPet.ButtonAnimalInTeam",
                                                         "PopupPet.RemoveAnimal",
                                                         "PopupPet.BuyToUpgradeRune",
                                                         "PopupArea.ButtonClickArea",
                                                         "Setting.OnClickQuality",
                                                         "Setting.OnClickShadow",
                                                         "Setting.OnValueChangeResolution",
                                                         "CameraFollow.ZoomInForCatch",
                                                         "SoundManager.Mute",
                                                         "NotificationText.SetTitleText",
                                                         "PopupUI.ClosePopup"};
        const std::string command = Pick(commands);
        // The copy grows while command stays as picked, because the comparisons below need the
        // bare word.
        std::string line = command;
        // Short runs, or counts past the limits that must answer at once.
        if (command == "frames") {
            // The largest count here that is meant to run is 10. Returning at once keeps out the
            // arguments of Number(), where a value such as 65536 would make a long run.
            const std::vector<std::string> counts{
                "0", "1", "3", "10", "-1", "x", "nan", "923372036854775808", "2160001"};
            return line + " " + Pick(counts);
        }
        if (command == "seconds") {
            // The same rule as for frames: one second is the longest real run, and the rest are
            // zero, negative, not finite or too large.
            const std::vector<std::string> counts{"0", "0.25", "1", "-1", "nan", "inf", "1e39", "36000.5"};
            return line + " " + Pick(counts);
        }
        if (command == "call") {
            // Goes on to the random arguments below, so a line may be "call
            // GameManager.MoveToArea" alone or carry up to three of them, fitting or not.
            line += " " + Pick(operations);
        } else if (command == "pref") {
            // For "set" the two words stand where the type and the key belong. A value can come
            // only from the arguments added below, so "pref set int Gold" without one turns up
            // too.
            line += Pick(2) == 0 ? " get " + Word() : " set " + Word() + " " + Word();
        } else if (command == "timescale" && Pick(2) == 0) {
            // Fast games are fine; beyond the limit is an error.
            const std::vector<std::string> scales{"0", "0.5", "1", "4", "100", "101", "-1", "nan"};
            // Returns without further arguments. In the other half of the draws "timescale" goes
            // on as a plain command with random ones.
            return line + " set " + Pick(scales);
        }
        // From 0 to 3 arguments, so that too few and too many both occur.
        const std::size_t args = Pick(4);
        for (std::size_t i = 0; i < args; ++i) line += " " + (Pick(2) == 0 ? Number() : Word());
        return line;
    }

    // Makes one to three edits, each on the result of the one before, so a later edit may split or
    // remove what an earlier one put in. Works on its own copy of the line.
    std::string Mutate(std::string line) {
        const std::size_t edits = 1 + Pick(3);
        for (std::size_t e = 0; e < edits; ++e) {
            // Positions run from 0 to size(), the last being the place after the final character:
            // for "scene" 0 to 5, where 5 appends. It is drawn before the kind of edit and again
            // for each edit, since the length changes.
            const std::size_t at = line.empty() ? 0 : Pick(line.size() + 1);
            switch (Pick(5)) {
                case 0:  // a byte of any value
                    // Pick(256) gives 0 to 255, so a zero byte can land in the line. The string
                    // holds it like any other, and code that treats the line as a C string would
                    // stop there.
                    line.insert(line.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(Pick(256)));
                    break;
                case 1:
                    // Removes one to four characters, fewer at the end: "scene" at 3 with a count
                    // of 4 becomes "sce". At the end position nothing is left to remove and the
                    // edit changes nothing.
                    if (at < line.size()) line.erase(at, 1 + Pick(4));
                    break;
                case 2:
                    // A quote can open a quoted part or close one too early; a space can split a
                    // word or add an empty gap.
                    line.insert(at, Pick(2) == 0 ? "\"" : " ");
                    break;
                case 3:
                    // No spaces are added, so the number joins its neighbours: "timescale set 1"
                    // with "99" put at the end becomes "timescale set 199".
                    line.insert(at, Number());
                    break;
                default:
                    // Joined without spaces as well: "int" put into "scene" at 2 gives "scintene".
                    line.insert(at, Word());
                    break;
            }
        }
        // Time commands stay short after a mutation: a long run is no fault.
        if (line.find("frames") != std::string::npos || line.find("seconds") != std::string::npos)
            return "frames 1";
        // Reached when neither word is found anywhere in the line, even as part of another. The
        // search minds case, and "fram es 30" passes since the word is broken.
        return line;
    }

    // The only state of a source; the lists above are static and do not change after they are
    // built.
    std::mt19937_64 rng_;
};

}  // namespace fuzz
