// What creating the profile costs: the first creation of Database on an empty store (60 monster
// records, the team, the checkpoints, the shuffled kind list: 1,773 writes), on the real SQLite store
// in a fresh directory and, as the baseline in the same process, on the in-memory store; a later
// creation on a full profile; and a stat total, which reads seven keys. The goal for the first run is
// at most 100 ms, since it happens while the first scene loads.
#include <benchmark/benchmark.h>
#include <unistd.h>  // Required for: mkdtemp

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "content/monster_kinds.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "profile/database.h"

namespace {

namespace fs = std::filesystem;

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "monster-isles-profile-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

const game::MonsterKinds* ShippedKinds() {
    static const std::optional<game::MonsterKinds> kinds =
        game::LoadMonsterKinds(game::MonsterKindsAssetPath(), nullptr);
    return kinds ? &*kinds : nullptr;
}

// A Database on an inactive object, its tables in place, waiting for its creation step.
game::Database& WaitingDatabase(engine::Engine& e, const game::MonsterKinds& kinds) {
    engine::GameObject& object = e.CreateObject("Database");
    object.SetActive(false);
    auto& database = object.AddComponent<game::Database>();
    game::ApplyMonsterKinds(kinds, database);
    return database;
}

// Seconds spent in the creation step alone.
double TimeCreation(game::Database& database) {
    const auto start = std::chrono::steady_clock::now();
    database.gameObject().SetActive(true);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FirstRunProfileOnSqliteStore(benchmark::State& state) {
    const game::MonsterKinds* kinds = ShippedKinds();
    if (kinds == nullptr) {
        state.SkipWithError("the kind file did not load");
        return;
    }
    std::size_t keys = 0;
    for (auto _ : state) {
        ScratchDir dir;
        engine::Log log;
        log.SetEcho(false);
        engine::Engine e;
        e.SetPreferenceStore(engine::PreferenceStore::Open(dir.Path(), log));
        game::Database& database = WaitingDatabase(e, *kinds);
        state.SetIterationTime(TimeCreation(database));
        keys = e.prefs().Size();
    }
    state.counters["keys"] = static_cast<double>(keys);
}
BENCHMARK(BM_FirstRunProfileOnSqliteStore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_FirstRunProfileInMemory(benchmark::State& state) {
    const game::MonsterKinds* kinds = ShippedKinds();
    if (kinds == nullptr) {
        state.SkipWithError("the kind file did not load");
        return;
    }
    for (auto _ : state) {
        engine::Engine e;
        e.SetPreferenceStore(engine::PreferenceStore::InMemory());
        game::Database& database = WaitingDatabase(e, *kinds);
        state.SetIterationTime(TimeCreation(database));
    }
}
BENCHMARK(BM_FirstRunProfileInMemory)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every later scene load: the guards are set, so only Area0Unlock is written (with the value it has).
void BM_LaterCreationOnSqliteStore(benchmark::State& state) {
    const game::MonsterKinds* kinds = ShippedKinds();
    if (kinds == nullptr) {
        state.SkipWithError("the kind file did not load");
        return;
    }
    ScratchDir dir;
    engine::Log log;
    log.SetEcho(false);
    engine::Engine e;
    e.SetPreferenceStore(engine::PreferenceStore::Open(dir.Path(), log));
    WaitingDatabase(e, *kinds).gameObject().SetActive(true);
    for (auto _ : state) {
        game::Database& database = WaitingDatabase(e, *kinds);
        state.SetIterationTime(TimeCreation(database));
        state.PauseTiming();
        e.Destroy(database.gameObject());
        e.Frame(1.0 / 60.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaterCreationOnSqliteStore)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ReturnTotalHPWithActiveRune(benchmark::State& state) {
    const game::MonsterKinds* kinds = ShippedKinds();
    if (kinds == nullptr) {
        state.SkipWithError("the kind file did not load");
        return;
    }
    engine::Engine e;
    e.SetPreferenceStore(engine::PreferenceStore::InMemory());
    game::Database& database = WaitingDatabase(e, *kinds);
    database.gameObject().SetActive(true);
    database.SetActiveRuneHP(17, "OK");
    database.SetValueRuneHP(17, 12);
    for (auto _ : state) benchmark::DoNotOptimize(database.ReturnTotalHP(17));
}
BENCHMARK(BM_ReturnTotalHPWithActiveRune);

}  // namespace
