// Speed of one soft-body step: the pet's generated body and a 20,000-vertex body, each as the
// squishable job alone (scheduled on the workers and completed) and as the body's whole pass
// (the job, writing the mesh, normals and tangents), with the normals and tangents alone beside it,
// as the workers make them and as the mesh's serial recalculation does. The goal is the
// 20,000-vertex job within 0.5 ms and within three times the "Floor": a parallel job that only reads the
// step's input buffers once and writes its outputs once, the memory-bandwidth bound of the same step.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/testing/round_body.h"
#include "pet/squish/surface_frames_job.h"
#include "pet/squish/updatable_mesh_extensions.h"
#include "soft_body_support.h"

namespace {

using namespace SoftBodyTesting;
using Engine::Jobs::NativeArray;

constexpr int kRings = 140, kSegments = 141;  // 20,022 vertices

// A body with a finger on it, squishing.
struct Squished {
    SoftBodyWorld world;
    Engine::Ref<UpdateableMesh> body;
    std::shared_ptr<SquishableMeshUpdater> updater;

    explicit Squished(bool pet) {
        if (pet) {
            body = world.AddPetBody();
        } else {
            auto mesh = Engine::Testing::RoundBody(kRings, kSegments);
            body =
                world.AddBody(mesh, BakeEdges(*mesh, 8, [](Vector3 p) { return p.y < -0.8f ? 1.f : 0.f; }));
        }
        world.Step();
        updater = MakeUpdater(body->VerticesCount());
        body->AddMeshUpdater(updater);
        body->StartUpdateMesh();
        updater->PinVertices(UpdatableMeshExtensions::GetVerticesGroup(*body, body->VerticesCount() / 2, 2),
                             {0, 0.2f, -0.4f});
        world.Step(20);
    }
};

// Reads every input of a step once (the vertex's run of connections included) and writes its
// outputs once.
struct FloorJob {
    NativeArray<float> staticity;
    NativeArray<VertexConnection> connections;
    NativeArray<Vector3> original, normals, cache, displaced, velocities;
    NativeArray<std::uint8_t> locked;
    int chunk;
    void Execute(int index) const {
        const auto i = static_cast<std::size_t>(index);
        float sum = staticity.AsSpan()[i] + static_cast<float>(locked.AsSpan()[i]);
        for (const auto& slot : connections.AsSpan().subspan(i * static_cast<std::size_t>(chunk),
                                                             static_cast<std::size_t>(chunk)))
            sum += slot.distance + slot.offset.x + static_cast<float>(slot.vertexIndex);
        const Vector3 v =
            original.AsSpan()[i] + normals.AsSpan()[i] + cache.AsSpan()[i] + velocities.AsSpan()[i];
        displaced.AsSpan()[i] = v * sum;
        velocities.AsSpan()[i] = v;
    }
};

void Report(benchmark::State& state, const UpdateableMesh& body) {
    state.counters["vertices"] = body.VerticesCount();
}

void BM_SquishJob(benchmark::State& state) {
    Squished squished(state.range(0) == 1);
    auto data = std::make_shared<UpdatableMeshData>(UpdatableMeshData{
        squished.body->bakedConnections,
        NativeArray<VertexConnection>(squished.body->bakedConnections->data,
                                      Engine::Jobs::Allocator::Persistent),
        squished.body->OriginalVertices(), squished.body->OriginalNormals(), squished.body->CurrentVertices(),
        NativeArray<Vector3>(squished.body->CurrentVertices().ToArray(), Engine::Jobs::Allocator::Persistent),
        NativeArray<Vector3>(squished.body->VerticesCount(), Engine::Jobs::Allocator::Persistent),
        squished.body->VertexStaticity()});
    // The body's own loop is left idle: the job runs on copies of its buffers.
    squished.body->StopUpdateMesh(0);
    squished.world.Step(2);
    for (auto _ : state) {
        squished.updater->GetUpdateJobHandle(data).Complete();
        benchmark::ClobberMemory();
    }
    Report(state, *squished.body);
}
BENCHMARK(BM_SquishJob)->Arg(1)->Arg(0)->ArgName("pet")->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SquishPass(benchmark::State& state) {
    Squished squished(state.range(0) == 1);
    for (auto _ : state) squished.world.Step();
    Report(state, *squished.body);
}
BENCHMARK(BM_SquishPass)->Arg(1)->Arg(0)->ArgName("pet")->Unit(benchmark::kMicrosecond)->UseRealTime();

// The mesh's own serial recalculation of normals and tangents, for comparison with the pass, which
// makes them on the workers.
void BM_MeshRefresh(benchmark::State& state) {
    Squished squished(state.range(0) == 1);
    const auto& mesh = squished.body->Mesh();
    for (auto _ : state) {
        mesh->SetVertices(squished.body->CurrentVertices().ToArray());
        mesh->RecalculateNormals();
        mesh->RecalculateTangents();
    }
    Report(state, *squished.body);
}
BENCHMARK(BM_MeshRefresh)->Arg(1)->Arg(0)->ArgName("pet")->Unit(benchmark::kMicrosecond);

// What the pass does instead: the normals and tangents of the moved positions on the workers.
void BM_SurfaceFrames(benchmark::State& state) {
    Squished squished(state.range(0) == 1);
    const auto& mesh = *squished.body->Mesh();
    const int n = squished.body->VerticesCount();
    auto topology = SurfaceTopology::Build(mesh.Triangles(), mesh.Uv(), n);
    const NativeArray<TriangleFrame> frames(static_cast<int>(mesh.Triangles().size() / 3),
                                            Engine::Jobs::Allocator::Persistent);
    const NativeArray<Vector3> normals(n, Engine::Jobs::Allocator::Persistent);
    const NativeArray<Engine::Vector4> tangents(n, Engine::Jobs::Allocator::Persistent);
    for (auto _ : state) {
        MakeSurfaceFrames(topology, squished.body->CurrentVertices(), frames, normals, tangents);
        benchmark::ClobberMemory();
    }
    topology.Dispose();
    Report(state, *squished.body);
}
BENCHMARK(BM_SurfaceFrames)->Arg(1)->Arg(0)->ArgName("pet")->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Floor(benchmark::State& state) {
    Squished squished(state.range(0) == 1);
    const auto& body = *squished.body;
    const int n = body.VerticesCount();
    FloorJob job{
        body.VertexStaticity(),
        NativeArray<VertexConnection>(body.bakedConnections->data, Engine::Jobs::Allocator::Persistent),
        body.OriginalVertices(),
        body.OriginalNormals(),
        body.CurrentVertices(),
        NativeArray<Vector3>(n, Engine::Jobs::Allocator::Persistent),
        NativeArray<Vector3>(n, Engine::Jobs::Allocator::Persistent),
        NativeArray<std::uint8_t>(n, Engine::Jobs::Allocator::Persistent),
        body.bakedConnections->chunkSize};
    for (auto _ : state) {
        Engine::Jobs::Schedule(job, n, ElasticMeshUpdater::kBatchSize).Complete();
        benchmark::ClobberMemory();
    }
    Report(state, body);
}
BENCHMARK(BM_Floor)->Arg(1)->Arg(0)->ArgName("pet")->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
