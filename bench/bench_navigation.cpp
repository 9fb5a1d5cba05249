// Speed of screen navigation: a push and a pop of a screen with an empty template (the goal is at
// most 20 us), the same with a pooled screen, and a push and a pop on top of stacks 1 to 50 deep,
// which must cost the same at every depth. Each iteration runs the frame that destroys the popped
// screen; BM_EmptyFrame is that frame alone at the same depth, to subtract.
#include <benchmark/benchmark.h>

#include <memory>

#include "di/container.h"
#include "engine/clock.h"
#include "engine/objects/objects.h"
#include "engine/player_loop.h"
#include "engine/ui/canvas.h"
#include "ui/navigation/screen_template.h"
#include "ui/navigation/stack_navigator.h"

namespace {

using namespace Zorbin::Navigation;

constexpr double kFrame = 1.0 / 60;

class EmptyScreen final : public StackScreen {};
class FillerScreen final : public StackScreen {};

struct World {
    explicit World(bool poolable) {
        auto canvas = Engine::GameObject::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::UI::Canvas>();
        auto root = Engine::GameObject::CreateRect("Stack", canvas->Transform());
        auto own = project->CreateSubContainer();
        auto manager = std::make_shared<StackScreensInstancesManager>(
            own,
            std::vector{MakeScreenTemplate<EmptyScreen>("Screens/Empty", {}, poolable),
                        MakeScreenTemplate<FillerScreen>("Screens/Filler")},
            root->GetComponent<Engine::RectTransform>());
        navigator = std::make_shared<StackNavigator>(own, manager);
    }
    ~World() { project->Dispose(); }

    std::shared_ptr<Engine::VirtualClock> clock = std::make_shared<Engine::VirtualClock>();
    Engine::PlayerLoop loop{clock};
    Engine::SceneRegistry registry{&loop};
    std::shared_ptr<Di::Container> project = Di::Container::Create();
    std::shared_ptr<StackNavigator> navigator;
};

void PushAndPop(benchmark::State& state, bool poolable) {
    World world(poolable);
    for (int i = 0; i < state.range(0); ++i) world.navigator->Push<FillerScreen>();
    for (auto _ : state) {
        world.navigator->Push<EmptyScreen>();
        world.navigator->Pop();
        world.loop.Step(kFrame);
    }
    state.counters["depth"] = static_cast<double>(state.range(0));
}

// The frame alone, with as many screens held (each one's behaviours take part in it).
void BM_EmptyFrame(benchmark::State& state) {
    World world(false);
    for (int i = 0; i < state.range(0); ++i) world.navigator->Push<FillerScreen>();
    for (auto _ : state) world.loop.Step(kFrame);
    state.counters["depth"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_EmptyFrame)->Arg(0)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_PushPopEmptyScreen(benchmark::State& state) {
    PushAndPop(state, false);
}
BENCHMARK(BM_PushPopEmptyScreen)->Arg(0)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_PushPopPooledScreen(benchmark::State& state) {
    PushAndPop(state, true);
}
BENCHMARK(BM_PushPopPooledScreen)->Arg(0)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

// Fifty pushes from an empty stack, then a reset: the cost per push over the whole climb.
void BM_ClimbTo50(benchmark::State& state) {
    World world(false);
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) world.navigator->Push<FillerScreen>();
        state.PauseTiming();
        world.navigator->ResetTo<EmptyScreen>();
        world.navigator->Pop();
        world.loop.Step(kFrame);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_ClimbTo50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
