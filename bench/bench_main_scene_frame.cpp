// Speed of the pet's main state drawn headless at 540 x 960: the whole app composed as the
// desktop program composes it (against the local stand-ins), stepped until the pet's "Main" scene
// is loaded and the header bar shown over it, then drawn again and again with no frame stepped in
// between (the goal is at most 10 ms a frame on the software rasteriser). Counters: the frame's
// draw calls, UI ones among them.
#include <benchmark/benchmark.h>

#include "bench_main_world.h"

namespace {

using Bench::MainWorld;

void BM_MainSceneFrame(benchmark::State& state) {
    MainWorld world;
    if (!world.StepToTheMainState()) {
        state.SkipWithError("the main state was not reached");
        return;
    }
    world.Frame();
    for (auto _ : state) world.Frame();
    state.counters["draw_calls"] = world.renderer.LastFrame().drawCalls;
    state.counters["ui_draw_calls"] = world.renderer.LastFrame().uiDrawCalls;
}
BENCHMARK(BM_MainSceneFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
