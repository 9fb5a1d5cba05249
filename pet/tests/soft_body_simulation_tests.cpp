#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/jobs/parallel_for.h"
#include "pet/squish/squishable_mesh_job.h"
#include "pet/squish/updatable_mesh_extensions.h"
#include "soft_body_support.h"

using namespace SoftBodyTesting;
using Engine::Jobs::NativeArray;

namespace {

constexpr float kRestTolerance = 1e-5f;

// The generated pet's body with the pet's updater, and a finger's group on the front of the belly.
struct PetBody {
    explicit PetBody(SoftBodyWorld& world) : body(world.AddPetBody()) {
        world.Step();
        updater = MakeUpdater(body->VerticesCount());
        body->AddMeshUpdater(updater);
        const auto rest = body->OriginalVertices().AsSpan();
        int front = 0;
        for (int v = 0; v < body->VerticesCount(); ++v)
            if (rest[static_cast<std::size_t>(v)].y > 0.7f &&
                rest[static_cast<std::size_t>(v)].z > rest[static_cast<std::size_t>(front)].z)
                front = v;
        group = UpdatableMeshExtensions::GetVerticesGroup(*body, front, 1);
    }

    // The vertex sits at rest + offset.
    bool Holds(int vertex, Vector3 offset) const {
        const auto v = static_cast<std::size_t>(vertex);
        return body->CurrentVertices().AsSpan()[v] == body->OriginalVertices().AsSpan()[v] + offset;
    }

    Engine::Ref<UpdateableMesh> body;
    std::shared_ptr<SquishableMeshUpdater> updater;
    std::vector<int> group;
};

// A drag held for 200 steps, a second finger on an overlapping spot lifted first, then 400 steps
// of springing back: the positions and the drawn normals after every step.
std::vector<Vector3> ScriptedSquish(bool singleThreaded) {
    std::optional<Engine::Jobs::ScopedSingleThreaded> mode;
    if (singleThreaded) mode.emplace();
    SoftBodyWorld world;
    PetBody pet(world);
    pet.body->StartUpdateMesh();
    pet.updater->PinVertices(pet.group, {0.1f, 0.3f, -0.6f});
    std::vector<Vector3> trace;
    auto run = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            world.Step();
            const auto now = pet.body->CurrentVertices().AsSpan();
            trace.insert(trace.end(), now.begin(), now.end());
            const auto& normals = pet.body->Mesh()->Normals();
            trace.insert(trace.end(), normals.begin(), normals.end());
        }
    };
    run(100);
    const std::vector<int> second(pet.group.begin() + 2, pet.group.end());
    pet.updater->PinVertices(second, {-0.2f, 0, -0.4f});
    run(100);
    pet.updater->UnpinVertices(second);
    pet.updater->UnpinVertices(pet.group);
    run(400);
    return trace;
}

TEST(SoftBodySimulationTest, ParallelRunsGiveTheSameVerticesAndNormalsAsSingleThreadedOnes) {
    const auto single = ScriptedSquish(true), parallel = ScriptedSquish(false);
    ASSERT_EQ(single.size(), parallel.size());
    ASSERT_GT(single.size(), 600u);
    EXPECT_EQ(std::memcmp(single.data(), parallel.data(), single.size() * sizeof(Vector3)), 0);
}

TEST(SoftBodySimulationTest, APinnedGroupFollowsTheDragAndTheBodyIsBackAtRestWithinTheStopDelay) {
    SoftBodyWorld world;
    PetBody pet(world);
    pet.body->StartUpdateMesh();
    const Vector3 drag(0, 0.2f, -0.5f);
    pet.updater->PinVertices(pet.group, drag);
    const auto& joined = pet.body->bakedConnections->joinedVertices;
    for (int step = 0; step < 60; ++step) {
        // The finger moves on; every held vertex and every copy of it is where the finger is.
        const Vector3 offset = drag * (1 + static_cast<float>(step) / 60);
        pet.updater->SetPinnedOffset(pet.group, offset);
        world.Step();
        for (int v : pet.group) {
            ASSERT_TRUE(pet.Holds(v, offset)) << "vertex " << v << " at step " << step;
            if (const auto& copies = joined[static_cast<std::size_t>(v)].vertices) {
                for (int copy : *copies) ASSERT_TRUE(pet.Holds(copy, offset)) << "copy " << copy;
            }
        }
    }
    const float held = LargestDisplacement(*pet.body);
    EXPECT_GT(held, 0.9f);  // the rest of the body followed the group

    pet.updater->UnpinVertices(pet.group);
    pet.body->StopUpdateMesh(3);
    float window = held;
    for (int second = 0; second < 3; ++second) {
        world.Step(50);
        const float now = LargestDisplacement(*pet.body);
        EXPECT_LT(now, window / 3) << "after " << second + 1 << " s";
        window = now;
    }
    EXPECT_LT(window, held / 1000);
    world.Step(5);
    EXPECT_FALSE(pet.body->IsUpdating());
}

TEST(SoftBodySimulationTest, EnergyDecaysForLargeDragsAndTinyOrHugeSteps) {
    struct Case {
        float drag, step;
    };
    // Up to 3 s a step: the longest run as 64 sub-steps.
    for (const auto [drag, step] :
         {Case{0.5f, 0.02f}, Case{20, 0.02f}, Case{0.5f, 0.001f}, Case{20, 0.1f}, Case{0.5f, 3}}) {
        SCOPED_TRACE(::testing::Message() << "drag " << drag << ", step " << step);
        SoftBodyWorld world;
        Engine::Time::SetFixedDeltaTime(step);
        PetBody pet(world);
        pet.body->StartUpdateMesh();
        pet.updater->PinVertices(pet.group, Vector3(0.3f, 0.4f, -0.866f) * drag);
        float held = 0;
        for (int i = 0; i < 100; ++i) {
            world.Step();
            held = std::max(held, LargestDisplacement(*pet.body));
        }
        // Nothing is pulled further than the finger pulls.
        EXPECT_LE(held, drag * 1.0001f);
        pet.updater->UnpinVertices(pet.group);
        float window = held;
        for (int i = 0; i < 8; ++i) {
            world.Step(50);
            const float now = LargestDisplacement(*pet.body);
            ASSERT_TRUE(std::isfinite(now));
            EXPECT_TRUE(now <= window || now < kRestTolerance) << now << " after " << window;
            window = now;
        }
        EXPECT_LT(window, held / 10);
    }
}

// Pin requests between two steps, and which vertices end held.
TEST(SoftBodySimulationTest, AVertexStaysPinnedWhileAnyFingerHoldsIt) {
    SoftBodyWorld world;
    PetBody pet(world);
    const std::vector<int>& a = pet.group;
    const std::vector<int> shared(a.begin(), a.begin() + 3), b(a.begin() + 1, a.begin() + 3);
    const Vector3 first(0, 0, -0.4f), second(0, 0.1f, -0.2f);
    pet.updater->PinVertices(a, first);  // before the first step: ignored
    pet.body->StartUpdateMesh();
    world.Step(3);
    EXPECT_FALSE(pet.Holds(a[0], first));

    // Lifted and put down again before a step: held at the new offset.
    pet.updater->PinVertices(a, first);
    world.Step();
    pet.updater->UnpinVertices(a);
    pet.updater->PinVertices(a, second);
    world.Step(3);
    for (int v : a) EXPECT_TRUE(pet.Holds(v, second)) << v;

    // A second finger on part of the group, lifted: the first finger still holds all of it.
    pet.updater->PinVertices(b, first);
    world.Step();
    pet.updater->UnpinVertices(b);
    world.Step(3);
    for (int v : b) EXPECT_TRUE(pet.Holds(v, first)) << v;
    EXPECT_TRUE(pet.Holds(a[0], second));

    // The last finger lifted: everything springs back.
    pet.updater->UnpinVertices(a);
    world.Step(3);
    for (int v : a) EXPECT_FALSE(pet.Holds(v, first) || pet.Holds(v, second)) << v;
    // Holds are not given back twice.
    pet.updater->UnpinVertices(a);
    pet.updater->PinVertices(shared, first);
    world.Step(3);
    for (int v : shared) EXPECT_TRUE(pet.Holds(v, first)) << v;
}

// One vertex with no connections, rest at the origin facing +z, through the squishable job.
struct OneVertex {
    Vector3 position, velocity;
    float staticity = 0.5f;
    bool locked = false;
};
OneVertex RunOnce(OneVertex in, float springForce, float damping, float deltaTime) {
    auto make = [](Vector3 v) {
        return NativeArray<Vector3>(std::vector<Vector3>{v}, Engine::Jobs::Allocator::Persistent);
    };
    SquishableMeshJob job{
        .lockedVertices = NativeArray<std::uint8_t>(
            std::vector<std::uint8_t>{in.locked ? std::uint8_t{1} : std::uint8_t{0}},
            Engine::Jobs::Allocator::Persistent),
        .originalNormals = make({0, 0, 1}),
        .maxBackwardOffset = 0.7f,
        .elasticityJob = {.verticesStaticity = NativeArray<float>(std::vector<float>{in.staticity},
                                                                  Engine::Jobs::Allocator::Persistent),
                          .connections = NativeArray<VertexConnection>(std::vector<VertexConnection>(2),
                                                                       Engine::Jobs::Allocator::Persistent),
                          .originalVertices = make({0, 0, 0}),
                          .displacedVerticesCache = make(in.position),
                          .displacedVertices = make({9, 9, 9}),
                          .verticesVelocities = make(in.velocity),
                          .connectionsChunkSize = 2,
                          .springForce = springForce,
                          .dampingRate = damping,
                          .elasticity = 1,
                          .deltaTime = deltaTime}};
    Engine::Jobs::Run(job, 1);
    return {job.elasticityJob.displacedVertices[0], job.elasticityJob.verticesVelocities[0], in.staticity,
            in.locked};
}

TEST(SoftBodySimulationTest, AFreeVertexSinksNoFurtherThanItsStaticityAllows) {
    struct Case {
        const char* what;
        OneVertex in;
        Vector3 position, velocity;
    };
    const Vector3 down(0, -0.5f, 0);  // along the surface: 0.25 in a step of 0.5 s
    const std::vector<Case> cases = {
        {"exactly at the limit: bounces, stays",
         {{0, 0.25f, -0.35f}, down},
         {0, 0, -0.35f},
         {0, 0.16666667f, 0}},
        {"beyond the limit: bounces, put back",
         {{0, 0.25f, -0.5f}, down},
         {0, 0, -0.35f},
         {0, 0.16666667f, 0}},
        {"staticity 0.1 sinks further", {{0, 0.25f, -0.6f}, down, 0.1f}, {0, 0, -0.6f}, down},
        {"staticity 0.001: no limit", {{0, 0.25f, -5}, down, 0.001f}, {0, 0, -5}, down},
        {"staticity 0: no limit", {{0, 0.25f, -5}, down, 0}, {0, 0, -5}, down},
        {"in front of the surface", {{0, 0.25f, 5}, down}, {0, 0, 5}, down},
        {"moving outwards", {{0, 0, -1}, {0, 0, 0.5f}}, {0, 0, -0.75f}, {0, 0, 0.5f}},
        {"staticity 0.99999 still moves", {{0, 0, 1}, {0, 0, 0.5f}, 0.99999f}, {0, 0, 1.25f}, {0, 0, 0.5f}},
        {"fixed above 0.99999", {{0, 0, 1}, {0, 0, 0.5f}, 0.999995f}, {0, 0, 0}, {0, 0, 0}},
        {"locked: stays where the pins put it", {{0, 0, 1}, {0, 0, 0.5f}, 0.5f, true}, {9, 9, 9}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // No spring force: the vertex only coasts, so the limit alone decides.
        const OneVertex out = RunOnce(c.in, 0, 1, 0.5f);
        EXPECT_EQ(out.position, c.position) << c.what;
        EXPECT_EQ(out.velocity, c.velocity) << c.what;
    }
    // No used slot: only the pull to the rest position, averaged over n = 1.
    const OneVertex pulled = RunOnce({{0, 0, 1}, {}}, 100, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(pulled.velocity.z, -0.5f);
}

}  // namespace
