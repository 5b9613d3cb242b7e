// What the preference store costs the main thread: a write through to the file, a write of a value
// the key already holds, a read, opening a full profile (checks and backup), and the spread of write
// latency over a long run (p50 / p99 / max as counters), which shows whether folding the log ever
// stalls a write. A profile holds about 3,000 keys.
#include <benchmark/benchmark.h>
#include <unistd.h>  // Required for: mkdtemp

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/preference_store.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::PreferenceStore;

constexpr int kProfileKeys = 3000;

class BenchDir {
public:
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "monster-isles-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

const std::vector<std::string>& ProfileKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> made;
        made.reserve(static_cast<std::size_t>(kProfileKeys));
        for (int i = 0; i < kProfileKeys; ++i)
            made.push_back("Animal" + std::to_string(i / 50) + "Stat" + std::to_string(i % 50));
        return made;
    }();
    return keys;
}

// A store on its own directory, filled with a full profile and folded, as after a scene load.
struct FullProfile {
    FullProfile() {
        log.SetEcho(false);
        store = PreferenceStore::Open(dir.Path(), log);
        for (int i = 0; i < kProfileKeys; ++i) store->WriteInt(ProfileKeys()[static_cast<std::size_t>(i)], i);
        store->Checkpoint();
    }
    BenchDir dir;
    Log log;
    std::unique_ptr<PreferenceStore> store;
};

void BM_PreferenceWriteChangedInt(benchmark::State& state) {
    FullProfile profile;
    int i = 0;
    for (auto _ : state) {
        profile.store->WriteInt(ProfileKeys()[static_cast<std::size_t>(i % kProfileKeys)], kProfileKeys + i);
        ++i;
    }
}
BENCHMARK(BM_PreferenceWriteChangedInt);

void BM_PreferenceWriteChangedText(benchmark::State& state) {
    FullProfile profile;
    int i = 0;
    for (auto _ : state) {
        profile.store->WriteText(ProfileKeys()[static_cast<std::size_t>(i % kProfileKeys)],
                                 i / kProfileKeys % 2 == 0 ? "OK" : "");
        ++i;
    }
}
BENCHMARK(BM_PreferenceWriteChangedText);

// The game writes some keys every frame with the value they already hold; such a write never
// reaches the file.
void BM_PreferenceWriteUnchangedInt(benchmark::State& state) {
    FullProfile profile;
    int i = 0;
    for (auto _ : state) {
        const int key = i % kProfileKeys;
        profile.store->WriteInt(ProfileKeys()[static_cast<std::size_t>(key)], key);
        ++i;
    }
}
BENCHMARK(BM_PreferenceWriteUnchangedInt);

void BM_PreferenceReadInt(benchmark::State& state) {
    FullProfile profile;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            profile.store->ReadInt(ProfileKeys()[static_cast<std::size_t>(i % kProfileKeys)]));
        ++i;
    }
}
BENCHMARK(BM_PreferenceReadInt);

// Opening a full profile: the integrity check, loading every row and taking the backup.
void BM_PreferenceOpenFullProfile(benchmark::State& state) {
    BenchDir dir;
    Log log;
    log.SetEcho(false);
    {
        FullProfile profile;
        profile.store.reset();
        fs::copy_file(profile.dir.Path() / "prefs.sqlite", dir.Path() / "prefs.sqlite");
    }
    for (auto _ : state) {
        auto store = PreferenceStore::Open(dir.Path(), log);
        benchmark::DoNotOptimize(store->Size());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PreferenceOpenFullProfile)->Unit(benchmark::kMillisecond);

// range(2) writes spread over the profile, each timed alone. range(0) is the number of writes per
// burst (0: one unbroken stream, which no game does: the log starts over only after a last short
// fold that the helper asks the writer for) and range(1) the pause between bursts in milliseconds,
// as between frames. `log_MiB` is the largest the log file grew.
void BM_PreferenceWriteLatency(benchmark::State& state) {
    const int writes = static_cast<int>(state.range(2));
    const int burst = static_cast<int>(state.range(0));
    const auto pause = std::chrono::milliseconds(state.range(1));
    std::vector<double> micros;
    std::uintmax_t largestLog = 0;
    for (auto _ : state) {
        FullProfile profile;
        const fs::path log = profile.dir.Path() / "prefs.sqlite-wal";
        micros.clear();
        micros.reserve(static_cast<std::size_t>(writes));
        for (int i = 0; i < writes; ++i) {
            const auto begin = std::chrono::steady_clock::now();
            profile.store->WriteInt(ProfileKeys()[static_cast<std::size_t>(i * 7 % kProfileKeys)],
                                    kProfileKeys + i);
            const auto end = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
            if (burst > 0 && i % burst == burst - 1) {
                state.PauseTiming();
                std::this_thread::sleep_for(pause);
                std::error_code ec;
                largestLog = std::max(largestLog, fs::file_size(log, ec));
                state.ResumeTiming();
            } else if (i % 500 == 0) {
                std::error_code ec;
                largestLog = std::max(largestLog, fs::file_size(log, ec));
            }
        }
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double fraction) {
        return micros[std::min(micros.size() - 1,
                               static_cast<std::size_t>(fraction * static_cast<double>(micros.size())))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
    state.counters["over_1ms"] =
        static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000.0));
    state.counters["log_MiB"] = static_cast<double>(largestLog) / (1 << 20);
}
BENCHMARK(BM_PreferenceWriteLatency)
    ->Args({0, 0, 20000})
    ->Args({10, 1, 20000})
    ->Args({40, 16, 20000})
    // One write every frame for a minute.
    ->Args({1, 16, 3600})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
