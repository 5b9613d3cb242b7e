// The balance report's picture: over game time, the purse (gold and gems), the team's combat power
// against each trainer's as its panel showed it, and the medals and caught kinds; below them a
// table of the time spent on each island. Painted on the game's own picture canvas, with a small
// block font of its own, and written as a PNG.
#pragma once

#include <string>

namespace app {

class AutoplayJournal;

// False when the file cannot be written.
bool WriteAutoplayChart(const AutoplayJournal& journal, double gameSeconds, const std::string& path);

}  // namespace app
