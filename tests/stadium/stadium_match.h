// The real game headless, taken into the stadium the way the team selection leaves the profile:
// the trainer's number, both teams' slots, the player's monsters caught and levelled, the trainer's
// monsters rolled.
#pragma once

#include <string>
#include <vector>

#include "battle/animal.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/preference_store.h"
#include "platform/ui/text.h"
#include "profile/database.h"
#include "support/headless_game.h"
#include "support/temp_dir.h"
#include "world/game_manager.h"

namespace testing_support {

class StadiumMatch {
public:
    explicit StadiumMatch(std::uint64_t seed = 1) : game_(dir_.path(), seed) { game_.RunToWorld(); }

    // Writes the match the selection panel would write and loads the stadium; returns after its
    // first frame. Player monsters are kinds 0 to 7, the trainer's kinds 10 to 17.
    void Enter(int idNPC, int playerLevel = 5, int trainerLevel = 5) {
        engine::PreferenceStore& store = game_.prefs();
        store.WriteInt("IDNPC", idNPC);
        game::Database& db = *game::Database::Instance;
        for (int k = 0; k < 8; ++k) {
            store.WriteInt("TeamOnline" + std::to_string(k), k);
            store.WriteInt("TeamNPC" + std::to_string(k), 10 + k);
            store.WriteText("Animal" + std::to_string(k) + "IsCatched", "OK");
            store.WriteInt("Animal" + std::to_string(k) + "Level", playerLevel);
            db.CreateDatabaseAnimalForNPC(10 + k, trainerLevel, false, false, false, false);
        }
        game_.engine().LoadScene("StadiumOffline");
        Frames(2);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) game_.engine().Frame(1.0 / 60);
    }

    // Runs frames until `done` holds or `seconds` of game time have passed; false on the time-out.
    template <typename Done>
    bool RunUntil(Done done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            game_.engine().Frame(1.0 / 60);
        }
        return done();
    }

    game::GameManager& manager() { return *game::GameManager::Instance; }
    engine::GameObject* Get(const std::string& path) { return game_.engine().FindByPath(path); }
    std::string TextAt(const std::string& path) {
        engine::GameObject* o = Get(path);
        auto* text = o != nullptr ? o->GetComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->text : "<no label at " + path + ">";
    }
    bool Shown(const std::string& path) {
        engine::GameObject* o = Get(path);
        return o != nullptr && o->activeInHierarchy();
    }
    HeadlessGame& game() { return game_; }
    engine::PreferenceStore& prefs() { return game_.prefs(); }

private:
    TempDir dir_;
    HeadlessGame game_;
};

}  // namespace testing_support
