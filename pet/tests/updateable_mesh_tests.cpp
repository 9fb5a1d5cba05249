/*
 * Checks the update loop of a soft body, the normals and tangents made by jobs, the queries on
 * baked connections and the reader that parses them. The loop tests count instead of simulating:
 * their updater schedules jobs that shift the body by a fixed amount, so the shift seen in the
 * mesh gives the applied results and a counter gives the scheduled ones. In a running loop the
 * counter is one ahead, because a result is applied one physics step after its job was scheduled.
 * A body is stepped once after it is added, and only then is its loop started.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/objects/destroy.h"
#include "engine/testing/round_body.h"
#include "pet/squish/baked_connections_reader.h"
#include "pet/squish/surface_frames_job.h"
#include "pet/squish/updatable_mesh_extensions.h"
#include "soft_body_support.h"

using namespace SoftBodyTesting;
using Engine::Jobs::JobHandle;
using Engine::Jobs::NativeArray;

namespace {

constexpr float kShift = 0.01f;

// Each job moves every vertex kShift along x from the step's input, so the mesh tells how many
// job results the loop has applied.
struct ShiftJob {
    NativeArray<Vector3> cache, displaced;
    // Touches element i alone in both arrays, so the indices may run in any order and on different
    // workers.
    void Execute(int i) const {
        displaced.AsSpan()[static_cast<std::size_t>(i)] =
            cache.AsSpan()[static_cast<std::size_t>(i)] + Vector3(kShift, 0, 0);
    }
};

class ShiftUpdater : public IMeshUpdater {
  public:
    // Grows once for each job the body asks for, so it counts the passes of the loop.
    int scheduled = 0;
    // Kept so that a test can ask whether the job in flight was finished when the loop ended.
    JobHandle last;
    JobHandle GetUpdateJobHandle(std::shared_ptr<UpdatableMeshData> data) override {
        ++scheduled;
        last = Engine::Jobs::Schedule(ShiftJob{data->displacedVerticesCache, data->displacedVertices},
                                      data->originalVertices.Length(), 64);
        return last;
    }
};

class UpdateableMeshLoopTest : public ::testing::Test {
  protected:
    // Leaves the body stepped and holding its updater but idle, so a test begins with no job
    // scheduled.
    void SetUp() override {
        auto mesh = Engine::Testing::RoundBody(6, 8);
        body = world.AddBody(mesh, BakeEdges(*mesh, 8, [](Vector3) { return 0.f; }));
        body->AddMeshUpdater(updater);
        world.Step();
    }
    // Job results shown by the mesh.
    int Applied() const {
        // Vertex 3 can stand for the whole mesh since the job shifts all vertices alike. Rounding
        // is needed because float additions drift: a shift of 0.03 may divide to 2.9999, which a
        // plain cast would count as 2 instead of 3.
        return static_cast<int>(
            std::lround((body->Mesh()->Vertices()[3].x - body->OriginalVertices()[3].x) / kShift));
    }
    // Compares both the drawn mesh and the simulation's own positions, because resetting just the
    // mesh would let the next pass continue from the displaced shape. The comparison is exact, so
    // being close to rest is not enough.
    bool AtRest() const {
        return body->Mesh()->Vertices() == body->OriginalVertices().ToArray() &&
               body->CurrentVertices().ToArray() == body->OriginalVertices().ToArray();
    }

    // Declared first so that it is destroyed last and outlives the world and the body.
    Engine::LogCapture log;
    SoftBodyWorld world;
    Engine::Ref<UpdateableMesh> body;
    std::shared_ptr<ShiftUpdater> updater = std::make_shared<ShiftUpdater>();
};

TEST_F(UpdateableMeshLoopTest, TakesItsFirstPassAtStartThenOnePassAPhysicsStep) {
    EXPECT_EQ(updater->scheduled, 0);
    body->StartUpdateMesh();
    // The first pass runs inside StartUpdateMesh: a job is scheduled before any step, but there is
    // no result to apply yet.
    EXPECT_EQ(updater->scheduled, 1);
    EXPECT_EQ(Applied(), 0);
    world.Step(3);
    // One pass at the start and three steps make 4 jobs; the fourth is still in flight, so the
    // mesh shows 3.
    EXPECT_EQ(updater->scheduled, 4);
    EXPECT_EQ(Applied(), 3);
    EXPECT_TRUE(body->IsUpdating());
    EXPECT_TRUE(log.Messages(Engine::LogType::Error).empty());
}

TEST_F(UpdateableMeshLoopTest, StartingAgainCancelsEveryPendingStopAndNothingElse) {
    body->StartUpdateMesh();
    body->StopUpdateMesh(0.1f);
    body->StopUpdateMesh(0.2f);
    body->StartUpdateMesh();
    // Starting a running loop takes no extra pass, otherwise two jobs would be scheduled here.
    EXPECT_EQ(updater->scheduled, 1);
    // Runs well past both delays. A stop that was still pending would end the loop and leave the
    // count short of 1 + 50.
    world.Step(50);
    EXPECT_TRUE(body->IsUpdating());
    EXPECT_EQ(updater->scheduled, 51);
}

TEST_F(UpdateableMeshLoopTest, AStopWhileIdleDoesNothing) {
    // No loop is running, so this request must not be remembered; if its delay kept counting, it
    // would end the loop started on the next line.
    body->StopUpdateMesh(0.1f);
    body->StartUpdateMesh();
    world.Step(50);
    EXPECT_TRUE(body->IsUpdating());
}

TEST_F(UpdateableMeshLoopTest, ARestartAppliesTheJobThatWasInFlightWhenTheDelayedStopCame) {
    body->StartUpdateMesh();
    world.Step(2);
    body->StopUpdateMesh(0.1f);
    // The stop is checked from both sides, still running after 4 steps and ended after 7, so the
    // test does not depend on the exact step at which the 0.1 seconds run out.
    world.Step(4);
    EXPECT_TRUE(body->IsUpdating());
    world.Step(3);
    ASSERT_FALSE(body->IsUpdating());
    const int applied = Applied(), scheduled = updater->scheduled;
    // The loop ended with one result computed but not shown. Its job is complete, so nothing keeps
    // writing to the body's buffers while it is idle.
    EXPECT_EQ(scheduled, applied + 1);
    EXPECT_TRUE(updater->last.IsCompleted());
    world.Step(10);
    EXPECT_EQ(Applied(), applied);

    body->StartUpdateMesh();
    // The held result is applied inside the call, before the next job is scheduled. With 6 applied
    // and 7 scheduled, for example, the restart shows 7 and schedules the eighth.
    EXPECT_EQ(Applied(), scheduled);
    EXPECT_EQ(updater->scheduled, scheduled + 1);
}

TEST_F(UpdateableMeshLoopTest, RemovingTheLastUpdaterDropsTheLastResultShowsTheRestShapeAndEnds) {
    body->StartUpdateMesh();
    world.Step(3);
    ASSERT_FALSE(AtRest());
    body->RemoveMeshUpdater(updater);
    // This step finds no updater left: it discards the fourth job's result, restores the rest
    // shape and schedules nothing, so the count stays at 4.
    world.Step();
    EXPECT_FALSE(body->IsUpdating());
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(updater->scheduled, 4);

    // Back with an updater, the body starts from rest.
    body->AddMeshUpdater(updater);
    body->StartUpdateMesh();
    world.Step();
    // A single shift shows that neither the three applied earlier nor the dropped fourth survived
    // the removal.
    EXPECT_EQ(Applied(), 1);
}

TEST_F(UpdateableMeshLoopTest, DestroyingTheBodyEndsItsLoopAndItsPendingStopsAfterTheJob) {
    body->StartUpdateMesh();
    body->StopUpdateMesh(0.5f);
    world.Step(2);
    // A weak pointer watches the memory without prolonging its life. The fixture's body member
    // still exists when this expires, so an Engine::Ref does not keep the object alive either.
    const std::weak_ptr<UpdateableMesh> memory = body.Lock();
    Engine::DestroyImmediate(body->GameObject());
    // Checked with no step in between: the destruction itself has to wait for the job, which
    // writes to arrays belonging to the body.
    EXPECT_TRUE(updater->last.IsCompleted());
    const int scheduled = updater->scheduled;
    world.Step(2);
    // No flow of the body outlives it.
    EXPECT_TRUE(memory.expired());
    // Goes past the 0.5 second stop that was pending at the destruction, so a leftover timer would
    // have had its chance to act.
    world.Step(60);
    EXPECT_EQ(updater->scheduled, scheduled);
    // The streamed operand is evaluated only when the expectation fails, so [0] is not read from
    // an empty list.
    EXPECT_TRUE(log.Messages(Engine::LogType::Error).empty()) << log.Messages(Engine::LogType::Error)[0];
    EXPECT_TRUE(log.Messages(Engine::LogType::Exception).empty())
        << log.Messages(Engine::LogType::Exception)[0];
}

TEST(UpdateableMeshTest, TheSkinnedPetBodyIsSimulatedInItsOwnCopyOfTheMesh) {
    SoftBodyWorld world;
    auto body = world.AddPetBody();
    auto renderer = body->GetComponent<Engine::SkinnedMeshRenderer>();
    // Taken before the first step, in which the body puts its own copy into the renderer.
    const auto loaded = renderer->SharedMesh();
    const auto rest = loaded->Vertices();
    world.Step();
    ASSERT_TRUE(body->Mesh());
    EXPECT_NE(body->Mesh(), loaded);
    EXPECT_EQ(renderer->SharedMesh(), body->Mesh());
    EXPECT_EQ(body->VerticesCount(), loaded->VertexCount());

    auto updater = MakeUpdater(body->VerticesCount());
    body->AddMeshUpdater(updater);
    body->StartUpdateMesh();
    const std::vector<int> top{body->VerticesCount() / 2};
    updater->PinVertices(top, {0, 0, -0.3f});
    world.Step(3);
    EXPECT_NE(body->Mesh()->Vertices(), rest);
    // The simulation must write to its copy alone, since whatever else uses the loaded mesh would
    // be deformed with it.
    EXPECT_EQ(loaded->Vertices(), rest);
    // The renderer deforms what the simulation wrote.
    EXPECT_NE(renderer->Deformed().positions, rest);
}

// The normals and tangents of a large body, made on the workers, are the mesh's own recalculation
// of the moved positions, bit for bit.
TEST(UpdateableMeshTest, TheDrawnNormalsAndTangentsAreThoseOfTheMovedSurface) {
    SoftBodyWorld world;
    auto mesh = Engine::Testing::RoundBody(100, 100);
    auto body = world.AddBody(mesh, BakeEdges(*mesh, 8, [](Vector3 p) { return p.y < -0.8f ? 1.f : 0.f; }));
    world.Step();
    // Guards the purpose of the test: a smaller body could pass without involving the workers.
    ASSERT_GE(body->VerticesCount(), 8192) << "large enough for the workers";
    auto updater = MakeUpdater(body->VerticesCount());
    body->AddMeshUpdater(updater);
    body->StartUpdateMesh();
    updater->PinVertices(UpdatableMeshExtensions::GetVerticesGroup(*body, body->VerticesCount() / 2, 2),
                         {0.1f, 0.2f, -0.4f});
    world.Step(10);
    // Recalculates on a copy, so the body's normals and tangents stay as the jobs left them.
    Engine::Mesh recalculated(*body->Mesh());
    recalculated.RecalculateNormals();
    recalculated.RecalculateTangents();
    // Without this check the comparisons below could pass on a surface that never moved.
    ASSERT_NE(body->Mesh()->Normals(), body->OriginalNormals().ToArray()) << "the surface has turned";
    EXPECT_EQ(body->Mesh()->Normals(), recalculated.Normals());
    EXPECT_EQ(body->Mesh()->Tangents(), recalculated.Tangents());
}

// The workers' normals and tangents of a dented round body are the mesh's own, with UVs, without,
// and where one triangle's UVs collapse to a point.
TEST(SurfaceFramesJobTest, GivesTheMeshsOwnRecalculationWithAndWithoutUvs) {
    enum class Uvs { Kept, Dropped, OneDegenerate };
    for (const Uvs uvs : {Uvs::Kept, Uvs::Dropped, Uvs::OneDegenerate}) {
        SCOPED_TRACE(static_cast<int>(uvs));
        auto mesh = Engine::Testing::RoundBody(8, 10);
        auto positions = mesh->Vertices();
        // Pulling every third vertex in to 80% of its position makes neighbouring faces tilt
        // differently, so a wrong share of a face in a vertex normal shows up.
        for (std::size_t i = 0; i < positions.size(); i += 3) positions[i] *= 0.8f;  // dented
        Engine::Mesh expected;
        expected.SetVertices(positions);
        if (uvs != Uvs::Dropped) {
            auto uv = mesh->Uv();
            // Gives the three corners of the first triangle the same UV. Its area in UV space
            // becomes zero, and the usual tangent formula divides by that area, so the job has to
            // treat this case exactly as the mesh does.
            if (uvs == Uvs::OneDegenerate)
                for (int corner = 0; corner < 3; ++corner)
                    uv[static_cast<std::size_t>(mesh->Triangles()[static_cast<std::size_t>(corner)])] = {
                        0.5f, 0.5f};
            expected.SetUv(uv);
        }
        expected.SetTriangles(mesh->Triangles());
        expected.RecalculateNormals();
        expected.RecalculateTangents();

        const int n = static_cast<int>(positions.size());
        auto topology = SurfaceTopology::Build(expected.Triangles(), expected.Uv(), n);
        const Engine::Jobs::NativeArray<Vector3> vertices(positions, Engine::Jobs::Allocator::Persistent);
        // One entry per triangle, as three indices make a triangle; the other arrays have one per
        // vertex.
        const Engine::Jobs::NativeArray<TriangleFrame> frames(
            static_cast<int>(expected.Triangles().size() / 3), Engine::Jobs::Allocator::Persistent);
        const Engine::Jobs::NativeArray<Vector3> normals(n, Engine::Jobs::Allocator::Persistent);
        const Engine::Jobs::NativeArray<Engine::Vector4> tangents(n, Engine::Jobs::Allocator::Persistent);
        MakeSurfaceFrames(topology, vertices, frames, normals, tangents);
        EXPECT_EQ(normals.ToArray(), expected.Normals());
        EXPECT_EQ(tangents.ToArray(), expected.Tangents());
        topology.Dispose();
    }
}

TEST(UpdateableMeshTest, BakedConnectionsThatDoNotFitTheMeshStopTheBodyAtItsStart) {
    Engine::LogCapture log;
    SoftBodyWorld world;
    // The second body has one more division, so connections baked from it do not match the 63
    // vertices of the first.
    auto mesh = Engine::Testing::RoundBody(6, 8), other = Engine::Testing::RoundBody(6, 9);
    auto body = world.AddBody(mesh, BakeEdges(*other, 8, [](Vector3) { return 0.f; }));
    world.Step();
    EXPECT_TRUE(log.Contains("do not fit the mesh \"RoundBody\" of 63 vertices")) << log.Entries().size();
    // The misfit is logged during the step and does not throw there; the exception comes only when
    // someone tries to start the body.
    EXPECT_THROW(body->StartUpdateMesh(), System::InvalidOperationException);
}

TEST(UpdateableMeshTest, AnUpdaterMadeForAnotherBodyEndsTheLoopWithAClearError) {
    Engine::LogCapture log;
    SoftBodyWorld world;
    auto mesh = Engine::Testing::RoundBody(6, 8);
    auto body = world.AddBody(mesh, BakeEdges(*mesh, 8, [](Vector3) { return 0.f; }));
    world.Step();
    body->AddMeshUpdater(MakeUpdater(body->VerticesCount() + 1));
    body->StartUpdateMesh();
    // The first pass runs inside StartUpdateMesh and meets the mismatch of 64 against 63, so the
    // loop is already over when the call returns. The error goes to the log, not to the caller.
    EXPECT_FALSE(body->IsUpdating());
    EXPECT_TRUE(log.Contains("made for 64 vertices, the body has 63"));
}

// Five vertices: 0 joins 1 and 2, both join 3 (two paths), 3 joins 4.
std::shared_ptr<UpdateableMeshBakedConnections> Chain() {
    auto baked = std::make_shared<UpdateableMeshBakedConnections>();
    // Each vertex owns three consecutive slots, so five vertices need 15, and slot s of vertex a
    // is at a * 3 + s: the link from 3 to 4 is at 3 * 3 + 2 = 11.
    baked->chunkSize = 3;
    baked->data.resize(15);
    auto link = [&](int a, int slot, int b) {
        baked->data[static_cast<std::size_t>(a * 3 + slot)] = {1, b, 1, {}};
    };
    // Vertex 0 leaves its slot 0 unset and vertex 2 its slot 1, so whoever walks the slots has to
    // skip gaps and not stop at the first.
    link(0, 1, 1), link(0, 2, 2), link(1, 0, 0), link(1, 1, 3), link(2, 0, 3), link(2, 2, 0);
    link(3, 0, 2), link(3, 1, 1), link(3, 2, 4), link(4, 0, 3);
    baked->joinedVertices.resize(5);
    // 0.9 and 0.91 lie on the two sides of the static limit: a vertex at 0.9 still counts as
    // movable.
    baked->verticesStaticity = {0, 0.9f, 0.91f, 1, 0};
    return baked;
}

TEST(UpdatableMeshExtensionsTest, GroupsGrowRingByRingEachVertexOnce) {
    SoftBodyWorld world;
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 2, 0}});
    mesh->SetTriangles({0, 1, 3, 0, 3, 2, 3, 1, 4});
    mesh->RecalculateNormals();
    auto body = world.AddBody(mesh, Chain());
    world.Step();
    using namespace UpdatableMeshExtensions;
    // The size counts rings, not vertices. Zero or less gives the start alone, vertex 3 appears
    // once though both 1 and 2 lead to it, and a size of 9 ends with the last ring, which is the
    // third.
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {-1, {0}}, {0, {0}}, {1, {0, 1, 2}}, {2, {0, 1, 2, 3}}, {3, {0, 1, 2, 3, 4}}, {9, {0, 1, 2, 3, 4}}};
    for (const auto& [size, group] : cases) EXPECT_EQ(GetVerticesGroup(*body, 0, size), group) << size;
    EXPECT_EQ(GetVerticesGroup(*body, 4, 1), (std::vector<int>{4, 3}));

    EXPECT_FALSE(IsVertexStatic(*body, 1));
    EXPECT_TRUE(IsVertexStatic(*body, 2));
    // (0.6, 0.6) is as near to vertex 1 as to vertex 3: the earlier of the triple wins.
    EXPECT_EQ(GetClosestTriangleVertex(*body, 0, {0.6f, 0.6f, 0}), 1);
    // Triangle 2 is 3, 1, 4, so the same tie now goes to vertex 3.
    EXPECT_EQ(GetClosestTriangleVertex(*body, 2, {0.6f, 0.6f, 0}), 3);
    EXPECT_EQ(GetClosestTriangleVertex(*body, 1, {-0.9f, 0, 0}), 2);
}

TEST(BakedConnectionsReaderTest, ReadsTheDocumentInTheEnginesSpace) {
    const auto baked = BakedConnectionsReader::Parse(
        R"({"chunkSize": 2, "data": [[1, 1, 3.7, 1, 2, 3], [0, 0, 0, 0, 0, 0], [1, 0, 3.7, -1, -2, -3], [0, 0, 0, 0, 0, 0]],
            "joinedVertices": [null, [0]], "verticesStaticity": [0, 1]})",
        "c.json");
    ASSERT_EQ(baked->VertexCount(), 2);
    // The reader negates x, turning (1, 2, 3) into (-1, 2, 3), and leaves y and z as they are.
    EXPECT_EQ(baked->data[0].offset, Vector3(-1, 2, 3));
    EXPECT_EQ(baked->data[2].offset, Vector3(1, -2, -3));
    EXPECT_EQ(baked->data[0].vertexIndex, 1);
    // A null entry becomes an absent list, while vertex 1 keeps the list it was given.
    EXPECT_FALSE(baked->joinedVertices[0].vertices);
    EXPECT_EQ(baked->joinedVertices[1].vertices, std::vector<int>{0});
    EXPECT_EQ(baked->verticesStaticity, (std::vector<float>{0, 1}));
}

TEST(BakedConnectionsReaderTest, AFaultyDocumentNamesTheFileAndTheFault) {
    // Valid for two vertices with a chunk size of 1, so cases using it that way fail on another
    // field. With a chunk size of 2 it becomes the fault itself: 4 slots are needed and 2 are
    // there.
    const std::string slots = R"("data": [[1, 1, 1, 0, 0, 0], [1, 0, 1, 0, 0, 0]])";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{", "not JSON"},
        {"[]", "not an object"},
        {R"({"data": [], "joinedVertices": [], "verticesStaticity": []})", "\"chunkSize\" is missing"},
        {R"({"chunkSize": 0, "data": [], "joinedVertices": [], "verticesStaticity": []})", "\"chunkSize\" 0"},
        {R"({"chunkSize": 1, "joinedVertices": [null, null], "verticesStaticity": [0, 0]})",
         "\"data\" is not a list"},
        {R"({"chunkSize": 2, )" + slots + R"(, "joinedVertices": [null, null], "verticesStaticity": [0, 0]})",
         "\"data\" has 2 slots for 2 vertices of 2"},
        {R"({"chunkSize": 1, "data": [[1, 2, 1, 0, 0, 0], [0, 0, 0, 0, 0, 0]], "joinedVertices": [null, null], "verticesStaticity": [0, 0]})",
         "data slot 0 names vertex 2 of 2"},
        {R"({"chunkSize": 1, "data": [[2, 1, 1, 0, 0, 0], [0, 0, 0, 0, 0, 0]], "joinedVertices": [null, null], "verticesStaticity": [0, 0]})",
         "data slot 0 isSetted is not 0 or 1"},
        {R"({"chunkSize": 1, "data": [[1, 1, 1, 0, 0], [0, 0, 0, 0, 0, 0]], "joinedVertices": [null, null], "verticesStaticity": [0, 0]})",
         "data slot 0 is not"},
        {R"({"chunkSize": 1, "data": [[1, 1, "x", 0, 0, 0], [0, 0, 0, 0, 0, 0]], "joinedVertices": [null, null], "verticesStaticity": [0, 0]})",
         "data slot 0 distance is not a number"},
        {R"({"chunkSize": 1, )" + slots + R"(, "joinedVertices": [null, [5]], "verticesStaticity": [0, 0]})",
         "joinedVertices 1 names vertex 5 of 2"},
        {R"({"chunkSize": 1, )" + slots + R"(, "joinedVertices": [null, 3], "verticesStaticity": [0, 0]})",
         "joinedVertices 1 is neither a list nor null"},
        {R"({"chunkSize": 1, )" + slots + R"(, "joinedVertices": [null, null], "verticesStaticity": [0]})",
         "\"verticesStaticity\" has 1 entries for 2 vertices"},
        {R"({"chunkSize": 1, )" + slots +
             R"(, "joinedVertices": [null, null], "verticesStaticity": [0, 1.5]})",
         "verticesStaticity 1 is not 0..1"},
    };
    for (const auto& [text, fault] : cases) {
        try {
            BakedConnectionsReader::Parse(text, "pet/body_connections.json");
            // Reached only if the parser accepted the text. It records the failure without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << "read: " << text;
        } catch (const System::FormatException& error) {
            const std::string message = error.what();
            // The name is only a label for the message, since Parse gets the text itself.
            EXPECT_TRUE(message.starts_with("pet/body_connections.json: ")) << message;
            EXPECT_NE(message.find(fault), std::string::npos) << message << " / " << fault;
        }
    }
    // A file that cannot be opened throws the same type as a faulty document, so a caller needs a
    // single handler for both.
    EXPECT_THROW(BakedConnectionsReader::Load("/nonexistent/body_connections.json"), System::FormatException);
}

}  // namespace
