// The open world of the first area started headless in a profile of its own, with a fight beside the
// player: `count` monsters of all kinds in rows of twenty pairs, the even ones on the player's side
// (its team), the odd ones facing them. The benches of a fight in the open world share it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/game_session.h"
#include "battle/animal.h"
#include "content/monster_templates.h"
#include "platform/engine.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace bench {

// Lets the monsters take their stats, makes them unbeatable fighters and lets the fight settle for
// two seconds, so that whatever is measured next is the middle of a lasting fight.
inline void StartTheFight(engine::Engine& e, const std::vector<game::Animal*>& monsters) {
    e.Frame(1.0 / 60);
    for (game::Animal* a : monsters) {
        a->hp = a->maxHP = 1000000;  // nobody falls, so the fight lasts
        a->isDeath = false;
        a->atk = 10;
        a->status = game::Animal::Status::Battle;
    }
    for (int i = 0; i < 120; ++i) e.Frame(1.0 / 60);
}

class WorldWithFight {
public:
    WorldWithFight(const std::string& name, int count)
        : dir_(std::filesystem::temp_directory_path() /
               ("monster-isles-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        app::Options options;
        options.headless = true;
        options.dataDir = dir_;
        session_.emplace(app::StartGameSession(options));
        engine::Engine& e = engine();
        e.log().SetEcho(false);
        for (int i = 0; i < 900 && e.FindObjectByName("Area1") == nullptr; ++i) e.Frame(1.0 / 60);
        e.Frame(1.0 / 60);
        game::GameManager* manager = game::GameManager::Instance;
        if (manager == nullptr || !manager->player) return;
        const glm::vec3 centre = manager->player->transform().position();
        for (int i = 0; i < count; ++i) {
            engine::GameObject& t =
                game::BuildMonsterTemplate(e, i % 60, "Kind " + std::to_string(i % 60), i % 5);
            const int side = i % 2;
            const int pair = (i / 2) % 20;
            const int rowIndex = i / 40;  // whole rows of twenty pairs
            const auto row = static_cast<float>(rowIndex);
            const glm::vec3 at = centre + glm::vec3(-10.0f + static_cast<float>(pair), 0,
                                                    side == 0 ? -3.0f - 1.5f * row : 3.0f + 1.5f * row);
            auto* a = e.Instantiate(t, at, glm::quat(1, 0, 0, 0)).GetComponent<game::Animal>();
            a->idTeam = side;
            if (side == 0) manager->myAnimals.emplace_back(a);
            monsters_.push_back(a);
        }
        opened_ = true;
    }
    ~WorldWithFight() {
        session_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    WorldWithFight(const WorldWithFight&) = delete;
    WorldWithFight& operator=(const WorldWithFight&) = delete;

    // False when the open world did not come up (the monsters are then not placed).
    bool opened() const { return opened_; }
    // The fight beside the player started, as StartTheFight does.
    void StartTheFight() { bench::StartTheFight(engine(), monsters_); }
    engine::Engine& engine() { return *session_->engine; }
    const std::vector<game::Animal*>& monsters() const { return monsters_; }

private:
    std::filesystem::path dir_;
    std::optional<app::GameSession> session_;
    std::vector<game::Animal*> monsters_;
    bool opened_ = false;
};

}  // namespace bench
