// One frame of a large fight: 20 team monsters against 20 wild ones on flat ground with path-finding,
// each choosing, chasing, turning and attacking on its own.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "battle/animal.h"
#include "battle/battle_log.h"
#include "content/animator_controllers.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_walkable.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/preference_store.h"
#include "profile/database.h"
#include "world/game_manager.h"
#include "world_fight.h"

namespace {

// The measured stretch: ten seconds of game time after the fight settled, the same frames in every run
// however fast the machine is. Google Benchmark's own choice of iterations follows the machine's
// speed, and the fight changes as it goes on (more monsters reach their enemy, more hits land), so a
// slower run measured a longer and dearer fight. With the seed fixed, the same stretch is the same
// fight, which the counters show: two runs to be compared report the same hits and reach.
constexpr int kMeasuredFrames = 600;

// Starts the fight (bench::StartTheFight) and then measures its frames, with the hits landed per
// second beside them.
void FightAndMeasure(benchmark::State& state, engine::Engine& e, const std::vector<game::Animal*>& all) {
    bench::StartTheFight(e, all);
    const std::uint64_t before = game::BattleLog::Of(e).totalAppended();
    std::int64_t frames = 0;
    for (auto _ : state) {
        e.Frame(1.0 / 60);
        ++frames;
    }
    state.counters["hits_per_s"] = static_cast<double>(game::BattleLog::Of(e).totalAppended() - before) *
                                   60.0 / static_cast<double>(frames);
    // How many fight at the end, and how many stand within reach of their enemy.
    int fighting = 0;
    int inReach = 0;
    for (game::Animal* a : all) {
        if (a->status != game::Animal::Status::Battle) continue;
        ++fighting;
        if (a->enemy && glm::distance(a->enemy->transform().position(), a->transform().position()) <=
                            game::Animal::kReach)
            ++inReach;
    }
    state.counters["fighting"] = fighting;
    state.counters["in_reach"] = inReach;
}

void BM_FrameOf40FightingMonsters(benchmark::State& state) {
    engine::Engine e;
    e.SetPreferenceStore(engine::PreferenceStore::InMemory());
    e.log().SetEcho(false);
    engine::PhysicsWorld::Install(e);
    auto& nav = engine::NavigationWorld::Install(e);
    engine::GameObject& ground = e.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().size = {120, 1, 120};
    ground.AddComponent<engine::NavMeshWalkable>();
    nav.BuildNavMesh();
    engine::GameObject& dbObject = e.CreateObject("Database");
    dbObject.SetActive(false);
    auto& db = dbObject.AddComponent<game::Database>();
    for (int i = 0; i < game::Database::kKindCount; ++i) {
        db.listTypeElement.push_back(i % 5);
        db.listHpStar.push_back(3);
        db.listAtkStar.push_back(3);
        db.listCtrStar.push_back(3);
        db.listSpdStar.push_back(3);
    }
    dbObject.SetActive(true);
    auto* manager = &e.CreateTemplate("GameManager").AddComponent<game::GameManager>();
    game::GameManager::Instance = manager;

    engine::GameObject& monster = e.CreateTemplate("Monster");
    monster.AddComponent<engine::Animator>().SetController(game::MonsterAnimatorController());
    monster.AddComponent<engine::NavMeshAgent>();
    auto& body = monster.AddComponent<engine::Rigidbody>();
    body.useGravity = false;
    body.freezeRotation = true;
    body.drag = 0.9f;
    monster.AddComponent<engine::SphereCollider>().radius = 0.5f;
    e.CreateObject("PositionHit", &monster);
    e.CreateObject("PositionCrit", &monster);
    monster.AddComponent<game::Animal>();

    std::vector<game::Animal*> all;
    for (int i = 0; i < 40; ++i) {
        const int side = i % 2;
        const int pair = i / 2;
        engine::GameObject& o =
            e.Instantiate(monster, {-20.0f + 2.0f * static_cast<float>(pair), 0.5f, side == 0 ? -4.0f : 4.0f},
                          glm::quat(1, 0, 0, 0));
        auto* a = o.GetComponent<game::Animal>();
        a->idAnimal = i;
        a->idTeam = side;
        if (side == 0) manager->myAnimals.emplace_back(a);
        all.push_back(a);
    }
    FightAndMeasure(state, e, all);
    game::GameManager::Instance = nullptr;
}
BENCHMARK(BM_FrameOf40FightingMonsters)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

// The same fight in the open world of the first area, beside the player, with every object of the
// world running: the cost that matters on a phone. Argument: the number of fighting monsters, half
// on each side, in rows of twenty.
void BM_WorldFrameWithFightingMonsters(benchmark::State& state) {
    bench::WorldWithFight world("battle-bench", static_cast<int>(state.range(0)));
    if (!world.opened()) {
        state.SkipWithError("no open world");
        return;
    }
    FightAndMeasure(state, world.engine(), world.monsters());
}
BENCHMARK(BM_WorldFrameWithFightingMonsters)
    ->Arg(10)
    ->Arg(40)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace
