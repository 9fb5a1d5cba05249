#pragma once
// The spring model with fingers on it: pinned vertices (and the vertices joined to them) are held
// at their rest position plus an offset, the rest of the body follows through the springs, and
// while anything is pinned the pull of free vertices towards their own rest position is the
// locking elasticity.
//
// Each pin request is a hold on every vertex it names: a vertex stays pinned while any hold on it
// remains, so two overlapping groups keep their shared vertices until both are released, and a
// vertex released and pinned again before a step stays pinned. Requests are recorded at once and
// take effect at the next step; before the body's first step they are ignored.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>

#include "engine/jobs/job_handle.h"
#include "engine/jobs/native_array.h"
#include "engine/math/vector3.h"
#include "pet/squish/elastic_mesh_updater.h"

namespace Game::Squishing {

class SquishableMeshUpdater : public ElasticMeshUpdater {
  public:
    SquishableMeshUpdater(int verticesCount, float maxBackwardOffset, float lockingElasticity,
                          float springForce, float dampingRate, float elasticity);
    ~SquishableMeshUpdater() override;
    SquishableMeshUpdater(const SquishableMeshUpdater&) = delete;
    SquishableMeshUpdater& operator=(const SquishableMeshUpdater&) = delete;

    Engine::Jobs::JobHandle GetUpdateJobHandle(std::shared_ptr<UpdatableMeshData> meshData) override;

    // Adds a hold on each vertex and its joined vertices and sets their offset (mesh-local).
    void PinVertices(std::span<const int> indexes, Engine::Vector3 offset);
    // A new offset for vertices already held, without another hold.
    void SetPinnedOffset(std::span<const int> indexes, Engine::Vector3 offset);
    // Gives back one hold on each vertex and its joined vertices.
    void UnpinVertices(std::span<const int> indexes);
    // Waits for the last job and releases the lock buffer; later steps are refused.
    void Dispose();

  private:
    struct Pin {
        Engine::Vector3 offset;
        int holds = 0;
    };
    // The vertices and their joined vertices, each once.
    std::set<int> WithJoined(std::span<const int> indexes) const;
    void ApplyPinnedVertices(UpdatableMeshData& meshData);

    float _maxBackwardOffset;
    float _lockingElasticity;
    std::map<int, Pin> _lockedVerticesOffset;
    // Vertices whose last hold went since the last step.
    std::set<int> _lockedVerticesToUnpin;
    Engine::Jobs::NativeArray<std::uint8_t> _lockedVertices;
    std::shared_ptr<UpdatableMeshData> _meshData;
    Engine::Jobs::JobHandle _generatedJobHandle;
};

}  // namespace Game::Squishing
