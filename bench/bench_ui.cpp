// Speed of the UI event path: one raycast of the event system over a canvas of 500 widgets (the
// goal is at most 20 us), a miss over the same canvas, and a whole frame in which a finger moves
// over it (input, raycast, enter/exit and drag processing). A widget is a button: an image and a
// label. The argument says whether the labels are raycast targets too (1,000 targets instead of
// 500).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_rects.h"
#include "engine/clock.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/objects/objects.h"
#include "engine/player_loop.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/raycaster.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"

namespace {

using namespace Engine;

constexpr int kWidgets = 500;

// 500 buttons in a 20 x 25 grid of 50 x 40 cells, in five panels of 100, on a 1000 x 1000 screen.
struct World {
    explicit World(bool labelsAreTargets) {
        Screen::SetSize(1000, 1000);
        auto canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<UI::Canvas>();
        canvasObject->AddComponent<UI::GraphicRaycaster>();
        for (int panel = 0; panel < 5; ++panel) {
            auto panelRect =
                Bench::PlaceRect("Panel", canvasObject->Transform(), {0, panel * 200.0f}, {1000, 200});
            for (int i = 0; i < kWidgets / 5; ++i) {
                auto button =
                    Bench::PlaceRect("Button", *panelRect, {(i % 20) * 50.0f, (i / 20) * 40.0f}, {48, 38});
                button->GameObject().AddComponent<UI::Image>();
                button->GameObject().AddComponent<UI::Button>();
                auto label = Bench::PlaceRect("Label", *button, {4, 4}, {40, 30});
                auto text = label->GameObject().AddComponent<UI::Text>();
                text->SetText("Item");
                text->SetRaycastTarget(labelsAreTargets);
            }
        }
        loop.Step(1.0 / 60);
    }
    ~World() { Screen::Reset(); }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    PlayerLoop loop{clock};
    SceneRegistry registry{&loop};
    std::shared_ptr<Input::ScriptedInput> script = std::make_shared<Input::ScriptedInput>();
    Input::InputSystem input{loop, script};
    UI::EventSystem events{loop};
};

void RaycastAt(benchmark::State& state, Vector2 point) {
    World world(state.range(0) != 0);
    UI::PointerEventData pointer;
    pointer.position = point;
    std::vector<UI::RaycastResult> results;
    for (auto _ : state) {
        world.events.RaycastAll(pointer, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["hits"] = static_cast<double>(results.size());
}

void BM_RaycastOverWidget(benchmark::State& state) {
    RaycastAt(state, {525, 515});
}
BENCHMARK(BM_RaycastOverWidget)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RaycastOverNothing(benchmark::State& state) {
    RaycastAt(state, {999, 999});
}
BENCHMARK(BM_RaycastOverNothing)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FrameWithAMovingFinger(benchmark::State& state) {
    World world(state.range(0) != 0);
    world.script->Press(0, {10, 10});
    world.loop.Step(1.0 / 60);
    float x = 10;
    for (auto _ : state) {
        x = x > 990 ? 10 : x + 7;
        world.script->Move(0, {x, 515});
        world.loop.Step(1.0 / 60);
    }
}
BENCHMARK(BM_FrameWithAMovingFinger)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
