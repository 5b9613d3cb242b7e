// One frame of a stadium match at its biggest: eight of the player's monsters against eight of a
// trainer's on the stadium's field, with the whole stadium scene running. Compare it with
// BM_WorldFrameWith40FightingMonsters, the open world's fight.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/game_session.h"
#include "battle/animal.h"
#include "battle/battle_log.h"
#include "platform/engine.h"
#include "platform/preference_store.h"
#include "profile/database.h"
#include "world/game_manager.h"

namespace {

void BM_StadiumFrameWith8Against8(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("monster-isles-stadium-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        app::Options options;
        options.headless = true;
        options.dataDir = dir;
        app::GameSession session = app::StartGameSession(options);
        engine::Engine& e = *session.engine;
        e.log().SetEcho(false);
        for (int i = 0; i < 900 && e.FindObjectByName("Area1") == nullptr; ++i) e.Frame(1.0 / 60);
        e.Frame(1.0 / 60);
        // The team selection's writes for the strongest trainers' match.
        e.prefs().WriteInt("IDNPC", 10);
        for (int k = 0; k < 8; ++k) {
            e.prefs().WriteInt("TeamOnline" + std::to_string(k), k);
            e.prefs().WriteInt("TeamNPC" + std::to_string(k), 10 + k);
            e.prefs().WriteText("Animal" + std::to_string(k) + "IsCatched", "OK");
            game::Database::Instance->CreateDatabaseAnimalForNPC(10 + k, 10, false, false, false, false);
        }
        e.LoadScene("StadiumOffline");
        for (int i = 0; i < 3; ++i) e.Frame(1.0 / 60);
        game::GameManager* manager = game::GameManager::Instance;
        if (manager == nullptr || manager->typeGame != game::GameManager::TypeGame::Stadium) {
            state.SkipWithError("no stadium");
            return;
        }
        // The turns are left to the bench: all sixteen on the field at once, unbeatable, fighting.
        manager->onceTime1 = false;
        // Seven a side have places on the field; the eighth of each side stands behind them.
        manager->CreateAnimalForBothTeamOffline(7, 8);
        for (int side = 0; side < 2; ++side) {
            const auto& team = side == 0 ? manager->listAnimalTeam1 : manager->listAnimalTeam2;
            int missing = 0;
            for (const auto& a : team) missing += a->idPosInTeam;
            missing = 28 - missing;  // 0 + 1 + ... + 7 less the seven fielded slots
            const int idAnimal = side == 0 ? missing : 10 + missing;
            manager->CreateAnimal(idAnimal, {0, 0, side == 0 ? -10.0f : 10.0f}, side, missing);
        }
        e.Frame(1.0 / 60);
        for (const auto* team : {&manager->listAnimalTeam1, &manager->listAnimalTeam2}) {
            for (const auto& a : *team) {
                a->hp = a->maxHP = 1000000;
                a->atk = 10;
                a->status = game::Animal::Status::Battle;
            }
        }
        manager->isFighting = true;
        for (int i = 0; i < 120; ++i) e.Frame(1.0 / 60);
        const std::uint64_t before = game::BattleLog::Of(e).totalAppended();
        std::int64_t frames = 0;
        for (auto _ : state) {
            e.Frame(1.0 / 60);
            ++frames;
        }
        state.counters["hits_per_s"] = static_cast<double>(game::BattleLog::Of(e).totalAppended() - before) *
                                       60.0 / static_cast<double>(frames);
        state.counters["monsters"] =
            static_cast<double>(manager->listAnimalTeam1.size() + manager->listAnimalTeam2.size());
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_StadiumFrameWith8Against8)->Unit(benchmark::kMillisecond);

}  // namespace
