// What the renderer pays each frame to know what to draw, in a 200-monster fight in the first
// area with the whole open world loaded. Argument 0: the tree walked every frame, as the renderer
// gathered before it kept lists; 1: the kept lists, gathered again only when the tree changed
// shape, and placed. Only the gather is timed; the frames between run untimed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/game_session.h"
#include "battle/animal.h"
#include "content/monster_templates.h"
#include "platform/engine.h"
#include "platform/render/draw_lists.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace {

void BM_GatherInFightOf200Monsters(benchmark::State& state) {
    const bool kept = state.range(0) == 1;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("monster-isles-draw-bench-" + std::to_string(::getpid()));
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
        game::GameManager* manager = game::GameManager::Instance;
        if (manager == nullptr || !manager->player) {
            state.SkipWithError("no open world");
            return;
        }
        const glm::vec3 centre = manager->player->transform().position();
        std::vector<game::Animal*> all;
        for (int i = 0; i < 200; ++i) {
            engine::GameObject& t =
                game::BuildMonsterTemplate(e, i % 60, "Kind " + std::to_string(i % 60), i % 5);
            const int side = i % 2;
            const int rowIndex = i / 40;  // whole rows of twenty pairs
            const auto row = static_cast<float>(rowIndex);
            const glm::vec3 at = centre + glm::vec3(-10.0f + static_cast<float>((i / 2) % 20), 0,
                                                    side == 0 ? -3.0f - 1.5f * row : 3.0f + 1.5f * row);
            auto* a = e.Instantiate(t, at, glm::quat(1, 0, 0, 0)).GetComponent<game::Animal>();
            a->idTeam = side;
            if (side == 0) manager->myAnimals.emplace_back(a);
            all.push_back(a);
        }
        e.Frame(1.0 / 60);
        for (game::Animal* a : all) {
            a->hp = a->maxHP = 1000000;  // nobody falls, so the fight lasts
            a->isDeath = false;
            a->atk = 10;
            a->status = game::Animal::Status::Battle;
        }
        for (int i = 0; i < 120; ++i) e.Frame(1.0 / 60);

        engine::DrawLists lists;
        std::int64_t frames = 0;
        lists.Refresh(e);
        const std::uint64_t gathersBefore = lists.gatherCount();
        for (auto _ : state) {
            e.Frame(1.0 / 60);
            const auto start = std::chrono::steady_clock::now();
            if (!kept) e.TreeChanged();  // as if the tree changed shape every frame
            lists.Refresh(e);
            lists.Place();
            benchmark::DoNotOptimize(lists.meshRenderers().data());
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            ++frames;
        }
        state.counters["meshes"] = static_cast<double>(lists.meshRenderers().size());
        state.counters["walks_per_frame"] =
            static_cast<double>(lists.gatherCount() - gathersBefore) / static_cast<double>(frames);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_GatherInFightOf200Monsters)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
