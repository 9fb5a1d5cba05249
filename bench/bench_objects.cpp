// Speed of the object layer: a frame of the player loop with many updating behaviours (the goal is
// at most 0.5 ms of loop overhead for 2,000 of them), the same frame with none for comparison,
// world-matrix reads after a change high in a hierarchy, and instantiating a small template.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/clock.h"
#include "engine/objects/objects.h"
#include "engine/player_loop.h"

namespace {

using namespace Engine;

// One physics step per frame, as the app runs at 50 steps a second.
constexpr double kFrame = 0.02;

class Counter : public Behaviour {
  public:
    int updates = 0;

  protected:
    void Update() override { ++updates; }
};

struct World {
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    PlayerLoop loop{clock};
    SceneRegistry registry{&loop};
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("object")->AddComponent<Counter>();
    world.loop.Step(kFrame);  // Start calls out of the way
    for (auto _ : state) world.loop.Step(kFrame);
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithDeepHierarchy(benchmark::State& state) {
    // 2,000 behaviours spread over 40 chains 50 deep; the roots move every frame and every leaf
    // reads its world position.
    World world;
    std::vector<Ref<GameObject>> roots, leaves;
    for (int chain = 0; chain < 40; ++chain) {
        auto node = GameObject::Create("root");
        roots.push_back(node);
        for (int depth = 0; depth < 50; ++depth) {
            node->AddComponent<Counter>();
            node->Transform().SetLocalPosition({0, 1, 0});
            node = depth < 49 ? GameObject::Create("node", node->Transform()) : node;
        }
        leaves.push_back(node);
    }
    float x = 0;
    for (auto _ : state) {
        x += 0.01f;
        for (auto& root : roots) root->Transform().SetLocalPosition({x, 0, 0});
        for (auto& leaf : leaves) benchmark::DoNotOptimize(leaf->Transform().Position());
        world.loop.Step(kFrame);
    }
}
BENCHMARK(BM_FrameWithDeepHierarchy)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroyTemplate(benchmark::State& state) {
    World world;
    Template panel("Panel", [] {
        auto root = GameObject::Create("Panel");
        for (int i = 0; i < 9; ++i) GameObject::Create("Item", root->Transform())->AddComponent<Counter>();
        return root;
    });
    auto parent = GameObject::Create("Parent");
    for (auto _ : state) {
        auto instance = Instantiate(panel, parent->Transform());
        DestroyImmediate(instance);
    }
}
BENCHMARK(BM_InstantiateAndDestroyTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
