// Preferences store speed with a profile-sized value: a durable write (committed and synced to
// disk when it returns) and a read. The file lives in a fresh folder under $MOOBLE_BENCH_DIR, or
// under the working folder, so it is on a real disk rather than a memory file system.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_folder.h"
#include "engine/storage/preferences.h"

namespace {

constexpr std::size_t kValueBytes = 1 << 20;

// JSON-like text that differs from write to write.
std::string ProfileText(std::size_t bytes, unsigned seed) {
    std::string text;
    text.reserve(bytes);
    unsigned state = seed * 2654435761u + 1;
    while (text.size() < bytes) {
        state = state * 1664525u + 1013904223u;
        text += static_cast<char>('!' + (state >> 24) % 90);
    }
    return text;
}

void BM_PreferencesDurableWrite1MB(benchmark::State& state) {
    BenchFolder folder("bench-storage");
    Engine::Preferences prefs(folder.File());
    std::string values[2] = {ProfileText(kValueBytes, 1), ProfileText(kValueBytes, 2)};
    std::size_t i = 0;
    for (auto _ : state) prefs.SetString("ProfileCache", values[i++ % 2]);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kValueBytes));
}
BENCHMARK(BM_PreferencesDurableWrite1MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PreferencesRead1MB(benchmark::State& state) {
    BenchFolder folder("bench-storage");
    Engine::Preferences prefs(folder.File());
    prefs.SetString("ProfileCache", ProfileText(kValueBytes, 3));
    for (auto _ : state) {
        std::string value = prefs.GetString("ProfileCache");
        benchmark::DoNotOptimize(value.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kValueBytes));
}
BENCHMARK(BM_PreferencesRead1MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// A reopened store reads from a cold page cache of its own.
void BM_PreferencesReadAfterReopen1MB(benchmark::State& state) {
    BenchFolder folder("bench-storage");
    { Engine::Preferences(folder.File()).SetString("ProfileCache", ProfileText(kValueBytes, 4)); }
    std::unique_ptr<Engine::Preferences> prefs;
    for (auto _ : state) {
        state.PauseTiming();
        prefs.reset();  // closing is not part of the read
        prefs = std::make_unique<Engine::Preferences>(folder.File());
        state.ResumeTiming();
        std::string value = prefs->GetString("ProfileCache");
        benchmark::DoNotOptimize(value.data());
    }
}
BENCHMARK(BM_PreferencesReadAfterReopen1MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PreferencesSmallIntWrite(benchmark::State& state) {
    BenchFolder folder("bench-storage");
    Engine::Preferences prefs(folder.File());
    int i = 0;
    for (auto _ : state) prefs.SetInt("SESSION/COUNT", ++i);
}
BENCHMARK(BM_PreferencesSmallIntWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
