#pragma once
// The soft body of an object: its own copy of the object's mesh and every buffer of the spring
// simulation that moves the mesh's vertices.
//
// While the loop runs it takes one pass per physics step: it completes the job scheduled at the
// last pass, writes that job's positions into the mesh (the skinned renderer's copy when there is
// one: skinning and blend shapes then deform the simulated shape), recomputes normals and
// tangents, swaps the two position buffers and lets the last registered updater schedule the next
// job. The main thread touches the job's buffers only after completing it. The loop runs from
// StartUpdateMesh until a delayed stop runs out, or until it finds no updater (removing the last
// one puts the body back into its rest shape first); destroying the component ends the loop and
// every pending stop and completes the job before the buffers go.
#include <memory>
#include <optional>
#include <vector>

#include "async/cancellation.h"
#include "async/task.h"
#include "engine/jobs/job_handle.h"
#include "engine/jobs/native_array.h"
#include "engine/objects/component.h"
#include "engine/rendering/mesh.h"
#include "pet/squish/i_mesh_updater.h"
#include "pet/squish/surface_frames_job.h"
#include "pet/squish/updatable_mesh_data.h"
#include "pet/squish/updateable_mesh_baked_connections.h"

namespace Game::Squishing {

class UpdateableMesh final : public Engine::Behaviour {
  public:
    // Set before the component starts; its tables must fit the mesh.
    std::shared_ptr<const UpdateableMeshBakedConnections> bakedConnections;

    const std::shared_ptr<Engine::Mesh>& Mesh() const noexcept { return _mesh; }
    int VerticesCount() const noexcept { return _verticesCount; }
    // Sub-mesh 0, three indices a triangle.
    const std::vector<int>& Triangles() const noexcept { return _triangles; }
    const Engine::Jobs::NativeArray<Engine::Vector3>& OriginalVertices() const noexcept {
        return _originalVertices;
    }
    const Engine::Jobs::NativeArray<Engine::Vector3>& OriginalNormals() const noexcept {
        return _originalNormals;
    }
    // The newest positions; a running job only reads them.
    const Engine::Jobs::NativeArray<Engine::Vector3>& CurrentVertices() const noexcept {
        return _displacedVerticesCache;
    }
    const Engine::Jobs::NativeArray<float>& VertexStaticity() const noexcept { return _verticesStaticity; }
    // The mesh's normals, read back at most once per pass and only when asked for.
    const std::vector<Engine::Vector3>& CurrentNormals();

    // The mesh copy ahead of the start, so that the vertex count is known early.
    void PreInitialize();

    // Cancels every pending delayed stop and starts the loop unless it runs; the first pass runs
    // inside this call. Throws System::InvalidOperationException before the component started.
    void StartUpdateMesh();
    // Stops the loop `delay` seconds of scaled time later (each pending stop counts); no effect
    // while the loop is idle.
    void StopUpdateMesh(float delay);
    bool IsUpdating() const noexcept { return !_loopTask.IsCompleted(); }

    void AddMeshUpdater(std::shared_ptr<IMeshUpdater> updater);
    // The first registration of it; with none left the next pass resets the body and ends the loop.
    void RemoveMeshUpdater(const std::shared_ptr<IMeshUpdater>& updater);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void SetUpMesh();
    void SetUpBuffers();
    // One pass of the loop; false when it found no updater.
    bool Pass();
    // The moved positions into the mesh with their normals and tangents, made on the workers from
    // this many vertices on.
    static constexpr int kWorkersSurfaceVertices = 8192;
    void RefreshMesh();
    void ResetBuffers();
    void CompleteActiveJob();
    void CancelLoop();
    void CancelPendingStops();
    Async::Task<> RunLoop(Async::CancellationToken token);
    Async::Task<> StopAfter(float delay, Async::CancellationToken token);

    Engine::Jobs::NativeArray<VertexConnection> _verticesConnections;
    Engine::Jobs::NativeArray<Engine::Vector3> _originalVertices;
    Engine::Jobs::NativeArray<Engine::Vector3> _originalNormals;
    Engine::Jobs::NativeArray<Engine::Vector3> _displacedVerticesCache;
    Engine::Jobs::NativeArray<Engine::Vector3> _displacedVertices;
    Engine::Jobs::NativeArray<Engine::Vector3> _verticesVelocities;
    Engine::Jobs::NativeArray<float> _verticesStaticity;
    std::shared_ptr<Engine::Mesh> _mesh;
    int _verticesCount = 0;
    std::vector<Engine::Vector3> _cachedNormals;
    bool _normalsCacheDropped = true;
    bool _meshResettingRequired = false;
    std::shared_ptr<UpdatableMeshData> _meshData;
    // Set from the first scheduled job on; kept after completion (a restart applies it again).
    std::optional<Engine::Jobs::JobHandle> _activeJobHandle;
    std::vector<std::shared_ptr<IMeshUpdater>> _meshUpdaters;
    Async::Task<bool> _loopTask;
    std::vector<Async::Task<bool>> _stopTasks;
    std::optional<Async::CancellationTokenSource> _startSource;
    std::optional<Async::CancellationTokenSource> _stopSource;
    std::vector<int> _triangles;
    SurfaceTopology _topology;
    Engine::Jobs::NativeArray<TriangleFrame> _triangleFrames;
    Engine::Jobs::NativeArray<Engine::Vector3> _frameNormals;
    Engine::Jobs::NativeArray<Engine::Vector4> _frameTangents;
};

}  // namespace Game::Squishing
