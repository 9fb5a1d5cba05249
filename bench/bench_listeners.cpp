// Invoking listener lists and events: the per-notification cost inside subsystems.
#include <benchmark/benchmark.h>

#include "engine/listener_list.h"
#include "foundation/utils/events.h"

namespace {

struct Sink {
    int hits = 0;
    void Hit(int v) { hits += v; }
};

void BM_ListenerListInvokeTenMembers(benchmark::State& state) {
    Engine::ListenerList<void(int)> list;
    Sink sinks[10];
    // Each entry refers to its Sink by pointer, so the array must stay in place while the list is
    // invoked.
    for (auto& s : sinks) list.Add({&s, &Sink::Hit});
    for (auto _ : state) list.Invoke(1);
    benchmark::DoNotOptimize(sinks[9].hits);
}
BENCHMARK(BM_ListenerListInvokeTenMembers);

void BM_InvokableEventTenLambdas(benchmark::State& state) {
    Utils::Events::InvokableEvent<int> event;
    int total = 0;
    // All ten handlers add to one total, so an Invoke(1) raises it by 10; reading it after the
    // loop keeps the additions from being optimised away.
    for (int i = 0; i < 10; ++i) event.AddListener([&total](int v) { total += v; });
    for (auto _ : state) event.Invoke(1);
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_InvokableEventTenLambdas);

}  // namespace

BENCHMARK_MAIN();
