// Speed of touching the pet's body: 10,000 ray casts against a 5,000-triangle rounded body through
// its mesh collider ("Casts", one iteration is all 10,000), and bringing the collider up to date
// after the soft body moved every vertex ("Refit": same triangles) or after new triangles
// ("Rebuild").
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/clock.h"
#include "engine/objects/objects.h"
#include "engine/physics/collider.h"
#include "engine/player_loop.h"
#include "engine/testing/round_body.h"

namespace {

using namespace Engine;

struct World {
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    PlayerLoop loop{clock};
    SceneRegistry registry{&loop};
    std::shared_ptr<Mesh> mesh = Testing::RoundBody(50, 50);
    Ref<MeshCollider> collider;
    std::vector<Ray> rays;

    World() {
        auto body = GameObject::Create("Body");
        collider = body->AddComponent<MeshCollider>();
        collider->SetSharedMesh(mesh);
        // Rays from a camera's distance towards points on and near the body, as touches are.
        std::mt19937 random(3);
        std::uniform_real_distribution<float> near(-1.1f, 1.1f), spread(-0.5f, 0.5f);
        for (int i = 0; i < 10000; ++i)
            rays.emplace_back(Vector3{spread(random), spread(random), -7},
                              Vector3{near(random), near(random), 0} - Vector3{0, 0, -7});
        RaycastHit hit;
        collider->Raycast(rays[0], hit);
    }
};

void BM_RaycastCasts(benchmark::State& state) {
    World world;
    int hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        for (const Ray& ray : world.rays) hits += world.collider->Raycast(ray, hit) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastCasts)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RaycastRefit(benchmark::State& state) {
    World world;
    auto moved = world.mesh->Vertices();
    float step = 0;
    RaycastHit hit;
    for (auto _ : state) {
        step += 0.001f;
        for (auto& v : moved) v.y += step * v.x;
        world.mesh->SetVertices(moved);
        benchmark::DoNotOptimize(world.collider->Raycast(world.rays[0], hit));
    }
}
BENCHMARK(BM_RaycastRefit)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RaycastRebuild(benchmark::State& state) {
    World world;
    auto triangles = world.mesh->Triangles();
    RaycastHit hit;
    for (auto _ : state) {
        std::swap(triangles[0], triangles[1]);
        world.mesh->SetTriangles(triangles);
        benchmark::DoNotOptimize(world.collider->Raycast(world.rays[0], hit));
    }
}
BENCHMARK(BM_RaycastRebuild)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
