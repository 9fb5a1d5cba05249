// Speed of queueing one analytics event for the event collector while 10,000 are queued (a long
// time offline): the main thread's cost from the hub's call to the queued, counted event. The
// goal is at most 5 µs each; the queue's one pending write (every 500 ms at the most) is measured
// apart, since it no longer runs per event.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ads_analytics/analytics.h"
#include "ads_analytics/quillo/quillo.h"
#include "ads_analytics/trovix/trovix.h"
#include "ads_analytics/trovix_analytics_module.h"
#include "engine/storage/memory_preferences.h"
#include "engine/testing/virtual_loop.h"

namespace {

constexpr int kQueued = 10'000;

struct QueueWorld {
    Engine::Testing::VirtualLoop loop;
    std::shared_ptr<Engine::MemoryPreferences> preferences = std::make_shared<Engine::MemoryPreferences>();
    std::shared_ptr<QuilloSdk::Core::Quillo> quillo = std::make_shared<QuilloSdk::Core::Quillo>(
        preferences, QuilloSdk::Core::DevicePlatform{}, "http://127.0.0.1:1/");
    // Never started: nothing is sent while the benchmark queues.
    std::shared_ptr<QuilloSdk::Trovix::Trovix> trovix =
        std::make_shared<QuilloSdk::Trovix::Trovix>(quillo, "http://127.0.0.1:1");
    std::shared_ptr<Zorbin::Analytics::Analytics> hub = std::make_shared<Zorbin::Analytics::Analytics>();

    QueueWorld() {
        hub->RegisterAnalyticsModule(
            std::make_shared<Zorbin::Analytics::TrovixModule::TrovixAnalyticsModule>(trovix, hub));
        for (int i = 0; i < kQueued; ++i) Track(i);
    }
    void Track(int i) {
        hub->TrackEvent("tutorial", "step_completed",
                        Zorbin::Analytics::MakeParameters({{"step", i}, {"tutorial", "Makeup"}}), nullptr);
    }
};

void BM_QueueEventAt10000Queued(benchmark::State& state) {
    QueueWorld world;
    int i = 0;
    for (auto _ : state) world.Track(++i);
    state.counters["queued"] = static_cast<double>(world.trovix->Storage().Events().Size());
}
BENCHMARK(BM_QueueEventAt10000Queued)->Unit(benchmark::kMicrosecond)->Iterations(5000);

void BM_PendingWriteOf10000Queued(benchmark::State& state) {
    QueueWorld world;
    world.loop.RunFor(1.0);
    for (auto _ : state) {
        world.trovix->TrackEvent("app_focus", nullptr);
        world.loop.RunFor(0.6);
    }
}
BENCHMARK(BM_PendingWriteOf10000Queued)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
