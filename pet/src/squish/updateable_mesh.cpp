/*
 * Runs the deformation of one body on its own copy of the mesh. SetUpMesh makes the copy,
 * SetUpBuffers fills the native buffers, and StartUpdateMesh then starts a loop that takes one
 * Pass per physics step. A Pass completes the job of the step before, writes its result to the
 * mesh and lets the newest updater schedule the next job. That job uses the buffers between
 * passes, so they may be changed or released only after it completes.
 */
#include "pet/squish/updateable_mesh.h"

#include <algorithm>
#include <span>
#include <utility>

#include "async/suppress.h"
#include "async/waits.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/objects/ref.h"
#include "engine/rendering/mesh_filter.h"
#include "engine/rendering/skinned_mesh_renderer.h"
#include "pet/squish/native_array_utils.h"

namespace Game::Squishing {

using namespace NativeArrayUtils;

const std::vector<Engine::Vector3>& UpdateableMesh::CurrentNormals() {
    // Copied on demand: Pass merely marks the cache as outdated, so steps in which nobody reads
    // the normals cost no copy.
    if (_normalsCacheDropped && _mesh) {
        _cachedNormals.assign(_mesh->Normals().begin(), _mesh->Normals().end());
        _normalsCacheDropped = false;
    }
    return _cachedNormals;
}

// Lets a caller learn the vertex count before Start. Start then runs SetUpMesh again, which keeps
// the copy already made.
void UpdateableMesh::PreInitialize() {
    SetUpMesh();
}

void UpdateableMesh::Awake() {
    _startSource.emplace();
    _stopSource.emplace();
}

void UpdateableMesh::Start() {
    SetUpMesh();
    SetUpBuffers();
}

void UpdateableMesh::SetUpMesh() {
    if (!_mesh) {
        // The body writes its own copy: the shared mesh stays as loaded for every other user.
        if (auto filter = GetComponent<Engine::MeshFilter>(); filter && filter->SharedMesh()) {
            _mesh = std::make_shared<Engine::Mesh>(*filter->SharedMesh());
            filter->SetSharedMesh(_mesh);
        }
        if (auto skinned = GetComponent<Engine::SkinnedMeshRenderer>(); skinned && skinned->SharedMesh()) {
            _mesh = std::make_shared<Engine::Mesh>(*skinned->SharedMesh());
            skinned->SetSharedMesh(_mesh);
        }
    }
    if (!_mesh) throw System::InvalidOperationException("UpdateableMesh on \"" + Name() + "\" finds no mesh");
    _verticesCount = _mesh->VertexCount();
    _triangles = _mesh->GetTriangles(0);
}

void UpdateableMesh::SetUpBuffers() {
    if (!bakedConnections)
        throw System::InvalidOperationException("UpdateableMesh on \"" + Name() +
                                                "\" has no baked connections");
    bakedConnections->CheckFits(_verticesCount, _mesh->Name());
    if (_mesh->Normals().size() != static_cast<std::size_t>(_verticesCount))
        throw System::InvalidOperationException("UpdateableMesh on \"" + Name() +
                                                "\": the mesh has no normals");
    CreateFromData(_verticesConnections, std::span<const VertexConnection>(bakedConnections->data));
    CreateFromData(_verticesStaticity, std::span<const float>(bakedConnections->verticesStaticity));
    const std::span<const Engine::Vector3> positions(_mesh->Vertices());
    CreateFromData(_originalVertices, positions);
    // Both position buffers begin at the rest shape, since Pass swaps their roles after each step.
    CreateFromData(_displacedVerticesCache, positions);
    CreateFromData(_displacedVertices, positions);
    CreateFromData(_originalNormals, std::span<const Engine::Vector3>(_mesh->Normals()));
    CreateOfSize(_verticesVelocities, _verticesCount);
    // Frees the tables of an earlier set-up before they are replaced.
    _topology.Dispose();
    _topology = SurfaceTopology::Build(_mesh->Triangles(), _mesh->Uv(), _verticesCount);
    CreateOfSize(_triangleFrames, static_cast<int>(_mesh->Triangles().size() / 3));
    CreateOfSize(_frameNormals, _verticesCount);
    CreateOfSize(_frameTangents, _verticesCount);
    _meshData = std::make_shared<UpdatableMeshData>(UpdatableMeshData{
        bakedConnections, _verticesConnections, _originalVertices, _originalNormals, _displacedVerticesCache,
        _displacedVertices, _verticesVelocities, _verticesStaticity});
}

void UpdateableMesh::StartUpdateMesh() {
    // Done even when the loop is already running: after StopUpdateMesh(2), a start one second
    // later withdraws the stop and the loop goes on.
    CancelPendingStops();
    if (IsUpdating()) return;
    if (!_meshData)
        throw System::InvalidOperationException("UpdateableMesh on \"" + Name() +
                                                "\" has not started or is destroyed");
    if (!_startSource) _startSource.emplace();
    _loopTask = Async::SuppressCancellationThrow(RunLoop(_startSource->Token()));
}

void UpdateableMesh::StopUpdateMesh(float delay) {
    if (!IsUpdating()) return;
    if (!_stopSource) _stopSource.emplace();
    // Several stops can be pending at once; finished ones are dropped here so the list does not
    // grow with each call.
    std::erase_if(_stopTasks, [](const Async::Task<bool>& task) { return task.IsCompleted(); });
    _stopTasks.push_back(Async::SuppressCancellationThrow(StopAfter(delay, _stopSource->Token())));
}

void UpdateableMesh::AddMeshUpdater(std::shared_ptr<IMeshUpdater> updater) {
    _meshUpdaters.push_back(std::move(updater));
}

void UpdateableMesh::RemoveMeshUpdater(const std::shared_ptr<IMeshUpdater>& updater) {
    if (auto found = std::find(_meshUpdaters.begin(), _meshUpdaters.end(), updater);
        found != _meshUpdaters.end())
        _meshUpdaters.erase(found);
    // Removing the last updater asks the next Pass to bring the body back to rest; while others
    // remain, the shape is left to them.
    _meshResettingRequired = _meshUpdaters.empty();
}

Async::Task<> UpdateableMesh::RunLoop(Async::CancellationToken token) {
    // Keeps the component alive while the loop is suspended.
    auto self = Engine::StrongRef(this);
    while (true) {
        try {
            if (!Pass()) co_return;
        } catch (const std::exception& error) {
            // A failed step ends the loop; the next start tries again.
            Engine::Debug::LogException(error);
            co_return;
        }
        co_await Async::NextPhysicsStep(token);
    }
}

// Results show one step late: the first Pass just schedules, and the next one displays what that
// job computed. Returns false, which ends the loop, when no updater is left.
bool UpdateableMesh::Pass() {
    if (_activeJobHandle) {
        _activeJobHandle->Complete();
        // Has to come after the job completes, or it would overwrite the reset, and before
        // RefreshMesh, so that the rest shape is what reaches the mesh.
        if (_meshResettingRequired) ResetBuffers();
        RefreshMesh();
        _normalsCacheDropped = true;
        // The positions just shown become the input of the next step, and the older buffer is free
        // for its output. _meshData has its own two members for these, so they must be reassigned
        // as well or the updater would work on the wrong ones.
        swap(_displacedVertices, _displacedVerticesCache);
        _meshData->displacedVertices = _displacedVertices;
        _meshData->displacedVerticesCache = _displacedVerticesCache;
    }
    _meshResettingRequired = false;
    if (_meshUpdaters.empty()) return false;
    // Only the updater added last runs; an earlier one gets its turn back when the later ones are
    // removed.
    _activeJobHandle = _meshUpdaters.back()->GetUpdateJobHandle(_meshData);
    return true;
}

void UpdateableMesh::RefreshMesh() {
    // Positions go in first, because the recalculations below work from the mesh's own vertices.
    _mesh->SetVertices(_displacedVertices.ToArray());
    // A small body is quicker on this thread than the workers can be woken; both give the same values.
    if (_verticesCount < kWorkersSurfaceVertices) {
        _mesh->RecalculateNormals();
        _mesh->RecalculateTangents();
        return;
    }
    // Reads _displacedVertices directly, so it has to run before Pass swaps the buffers.
    MakeSurfaceFrames(_topology, _displacedVertices, _triangleFrames, _frameNormals, _frameTangents);
    _mesh->SetNormals(_frameNormals.ToArray());
    _mesh->SetTangents(_frameTangents.ToArray());
}

void UpdateableMesh::ResetBuffers() {
    _displacedVertices.CopyFrom(_originalVertices);
    _displacedVerticesCache.CopyFrom(_originalVertices);
    auto velocities = _verticesVelocities.AsSpan();
    // Leftover velocities would set the body moving again from its rest shape at the next start.
    std::fill(velocities.begin(), velocities.end(), Engine::Vector3::Zero());
}

Async::Task<> UpdateableMesh::StopAfter(float delay, Async::CancellationToken token) {
    auto self = Engine::StrongRef(this);
    // Cancelling the token ends the coroutine here, so a withdrawn stop does not touch the loop.
    co_await Async::DelaySeconds(delay, false, Async::PlayerLoopTiming::Update, token);
    CancelLoop();
    // With the loop cancelled, no further Pass would wait for the job still in flight.
    CompleteActiveJob();
}

void UpdateableMesh::CompleteActiveJob() {
    if (_activeJobHandle) _activeJobHandle->Complete();
}

void UpdateableMesh::CancelLoop() {
    if (!_startSource) return;
    _startSource->Cancel();
    _startSource->Dispose();
    // A cancelled source cannot be used again; the empty slot tells StartUpdateMesh to make a new
    // one.
    _startSource.reset();
}

void UpdateableMesh::CancelPendingStops() {
    if (!_stopSource) return;
    _stopSource->Cancel();
    _stopSource->Dispose();
    _stopSource.reset();
}

void UpdateableMesh::OnDestroy() {
    // Nothing of this component may run after it: the loop and the pending stops end here, and
    // the job that reads the buffers completes before they go.
    CancelPendingStops();
    CancelLoop();
    // An error from the job is logged rather than passed on, so the buffers below are still
    // released.
    try {
        CompleteActiveJob();
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
    }
    Release(_verticesStaticity);
    Release(_originalVertices);
    Release(_originalNormals);
    Release(_displacedVertices);
    Release(_displacedVerticesCache);
    Release(_verticesConnections);
    Release(_verticesVelocities);
    Release(_triangleFrames);
    Release(_frameNormals);
    Release(_frameTangents);
    _topology.Dispose();
    // Without mesh data, a later StartUpdateMesh throws instead of running on released buffers.
    _meshData.reset();
}

}  // namespace Game::Squishing
