/*
 * Counts holds on pinned vertices and schedules the job that moves the rest of the body around
 * them. Pin, move and unpin calls change just the bookkeeping maps; the buffers take the changes
 * over in ApplyPinnedVertices, right before the next job is scheduled. Until the first
 * GetUpdateJobHandle supplies the mesh data, pin calls are ignored.
 */
#include "pet/squish/squishable_mesh_updater.h"

#include <string>
#include <utility>

#include "engine/exceptions.h"
#include "engine/jobs/parallel_for.h"
#include "pet/squish/native_array_utils.h"
#include "pet/squish/squishable_mesh_job.h"

namespace Game::Squishing {

SquishableMeshUpdater::SquishableMeshUpdater(int verticesCount, float maxBackwardOffset,
                                             float lockingElasticity, float springForce, float dampingRate,
                                             float elasticity)
    : ElasticMeshUpdater(springForce, dampingRate, elasticity),
      _maxBackwardOffset(maxBackwardOffset),
      _lockingElasticity(lockingElasticity) {
    NativeArrayUtils::CreateOfSize(_lockedVertices, verticesCount);
}

SquishableMeshUpdater::~SquishableMeshUpdater() {
    // The job reads the lock buffer: it completes before the buffer goes.
    if (_lockedVertices.IsCreated()) Dispose();
}

Engine::Jobs::JobHandle SquishableMeshUpdater::GetUpdateJobHandle(
    std::shared_ptr<UpdatableMeshData> meshData) {
    // The lock buffer doubles as the disposed flag, here and in the destructor.
    if (!_lockedVertices.IsCreated())
        throw System::ObjectDisposedException("The SquishableMeshUpdater has been disposed.");
    // The job indexes the lock buffer by body vertex, so both lengths must agree.
    if (meshData->originalVertices.Length() != _lockedVertices.Length())
        throw System::ArgumentException(
            "The SquishableMeshUpdater was made for " + std::to_string(_lockedVertices.Length()) +
            " vertices, the body has " + std::to_string(meshData->originalVertices.Length()));
    _meshData = std::move(meshData);
    ApplyPinnedVertices(*_meshData);
    ElasticMeshJob job = CreateElasticMeshJob(*_meshData);
    // Entries still in the map at this point are held, since ApplyPinnedVertices has just erased
    // the released ones. A single pin switches the elasticity of the whole body, not of the pinned
    // vertices alone.
    if (!_lockedVerticesOffset.empty()) job.elasticity = _lockingElasticity;
    _generatedJobHandle = ScheduleSteps(
        SquishableMeshJob{.lockedVertices = _lockedVertices,
                          .originalNormals = _meshData->originalNormals,
                          .maxBackwardOffset = _maxBackwardOffset,
                          .elasticityJob = job},
        [](SquishableMeshJob& j) -> float& { return j.elasticityJob.deltaTime; }, *_meshData);
    return _generatedJobHandle;
}

// Adds the vertices joined to each index, one level deep. The set drops duplicates, so a vertex
// gains or loses one hold per call: with 3 joined to 7, {3, 7} still yields 7 once. An index
// outside the joined table throws from at().
std::set<int> SquishableMeshUpdater::WithJoined(std::span<const int> indexes) const {
    std::set<int> vertices;
    const auto& joined = _meshData->backedData->joinedVertices;
    for (int index : indexes) {
        vertices.insert(index);
        if (const auto& others = joined.at(static_cast<std::size_t>(index)).vertices)
            vertices.insert(others->begin(), others->end());
    }
    return vertices;
}

// Holds let overlapping groups share a vertex: pinned twice it has 2 holds, and one release leaves
// it pinned with 1. The offset is not kept per hold, so the latest one wins.
void SquishableMeshUpdater::PinVertices(std::span<const int> indexes, Engine::Vector3 offset) {
    if (!_meshData) return;
    for (int vertex : WithJoined(indexes)) {
        Pin& pin = _lockedVerticesOffset[vertex];
        pin.offset = offset;
        ++pin.holds;
    }
}

void SquishableMeshUpdater::SetPinnedOffset(std::span<const int> indexes, Engine::Vector3 offset) {
    if (!_meshData) return;
    for (int vertex : WithJoined(indexes))
        if (auto pin = _lockedVerticesOffset.find(vertex);
            pin != _lockedVerticesOffset.end() && pin->second.holds > 0)
            pin->second.offset = offset;
}

void SquishableMeshUpdater::UnpinVertices(std::span<const int> indexes) {
    if (!_meshData) return;
    for (int vertex : WithJoined(indexes)) {
        auto pin = _lockedVerticesOffset.find(vertex);
        if (pin == _lockedVerticesOffset.end() || pin->second.holds == 0) continue;
        // The entry stays in the map with 0 holds until ApplyPinnedVertices clears its lock flag;
        // pinning it again before then simply raises the count.
        if (--pin->second.holds == 0) _lockedVerticesToUnpin.insert(vertex);
    }
}

void SquishableMeshUpdater::ApplyPinnedVertices(UpdatableMeshData& meshData) {
    const auto locked = _lockedVertices.AsSpan();
    const auto original = meshData.originalVertices.AsSpan();
    const auto cache = meshData.displacedVerticesCache.AsSpan();
    const auto displaced = meshData.displacedVertices.AsSpan();
    // Pins first, then the vertices whose last hold went: a vertex held again since its release
    // has holds again and stays pinned.
    for (const auto& [vertex, pin] : _lockedVerticesOffset) {
        if (pin.holds == 0) continue;
        const auto v = static_cast<std::size_t>(vertex);
        locked[v] = 1;
        // The job skips locked vertices without writing a position, so the displaced buffer must
        // hold it beforehand. The cache gets it too, because that is where a vertex starts its
        // step once it is free again.
        cache[v] = displaced[v] = original[v] + pin.offset;
    }
    for (int vertex : _lockedVerticesToUnpin) {
        auto pin = _lockedVerticesOffset.find(vertex);
        if (pin == _lockedVerticesOffset.end() || pin->second.holds > 0) continue;
        locked[static_cast<std::size_t>(vertex)] = 0;
        _lockedVerticesOffset.erase(pin);
    }
    _lockedVerticesToUnpin.clear();
}

void SquishableMeshUpdater::Dispose() {
    _generatedJobHandle.Complete();
    NativeArrayUtils::Release(_lockedVertices);
}

}  // namespace Game::Squishing
