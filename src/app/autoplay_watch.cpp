/*
 * Looks over the running game at most once per second of the time passed in and collects what
 * broke as text. Look makes every check and hands its findings to Breach. The behaviour count
 * comes last because its early returns end the look.
 */
#include "app/autoplay_watch.h"

#include <algorithm>
#include <cstdio>

#include "battle/animal.h"
#include "platform/engine.h"
#include "platform/preference_store.h"
#include "profile/profile_keys.h"

namespace app {

namespace keys = game::keys;

// The text is compared without its time stamp, so the same breach at 5.0 s and 9.0 s stays one
// entry, stamped 5.0 s.
void AutoplayWatch::Breach(double now, const std::string& what) {
    if (std::find(named_.begin(), named_.end(), what) != named_.end()) return;
    named_.push_back(what);
    char at[32];
    std::snprintf(at, sizeof at, "%.1f s: ", now);
    breaches_.push_back(at + what);
}

void AutoplayWatch::Look(double now) {
    if (now - lastLook_ < 1.0) return;
    lastLook_ = now;
    const auto& errors = engine_.log().Errors();
    // The index is kept between looks, so an error already read is not gone through again.
    for (; errorsSeen_ < errors.size(); ++errorsSeen_)
        Breach(now, "the game logged an error: " + errors[errorsSeen_]);
    if (engine_.hasPrefs()) {
        if (engine_.prefs().ReadInt(keys::kGold) < 0) Breach(now, "gold below 0");
        if (engine_.prefs().ReadInt(keys::kGem) < 0) Breach(now, "gems below 0");
    }
    for (const game::Animal* a : engine_.FindObjectsOfType<game::Animal>()) {
        // A monster takes its totals before its first frame; one made this frame has none yet.
        if (a->started() && a->hp > a->maxHP) {
            Breach(now, "a monster of kind " + std::to_string(a->idAnimal) + " on side " +
                            std::to_string(a->idTeam) + " has more hit points than its total (" +
                            std::to_string(a->hp) + " of " + std::to_string(a->maxHP) + ")");
        }
    }
    // Each set of loaded scenes settles for ten seconds, then may not grow past its bound.
    std::string scenes;
    for (const auto& n : engine_.LoadedSceneNames()) scenes += n + " ";
    const std::size_t count = engine_.behaviourCount();
    // A change in the loaded scenes restarts the settling time; 0 marks the settled count as not
    // yet taken.
    if (scenes != scenes_) {
        scenes_ = scenes;
        sceneSince_ = now;
        settled_ = 0;
        return;
    }
    if (now - sceneSince_ < 10) return;
    if (settled_ == 0) settled_ = count;
    // With 200 behaviours settled the bound is 3 * 200 + 600 = 1200, so 1201 is the first count
    // reported.
    if (static_cast<double>(count) > kGrowthFactor * static_cast<double>(settled_) + kGrowthMargin) {
        Breach(now, "live behaviours grew from " + std::to_string(settled_) + " to " + std::to_string(count) +
                        " in " + scenes_);
    }
}

}  // namespace app
