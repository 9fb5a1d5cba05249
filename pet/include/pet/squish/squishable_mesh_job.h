#pragma once
// The spring step with pinning and the backward limit: a locked vertex stays where the pins put
// it; a free vertex behind its rest surface and not moving outwards may sink at most
// (1 - staticity) × maxBackwardOffset, and bounces back at a third of its speed from there.
#include <cstdint>

#include "engine/jobs/native_array.h"
#include "engine/math/vector3.h"
#include "pet/squish/elastic_mesh_job.h"

namespace Game::Squishing {

struct SquishableMeshJob {
    // At or below it a vertex has no backward limit.
    static constexpr float kUnlimitedStaticity = 0.001f;
    static constexpr float kBounce = -0.33333334f;

    Engine::Jobs::NativeArray<std::uint8_t> lockedVertices;
    Engine::Jobs::NativeArray<Engine::Vector3> originalNormals;
    float maxBackwardOffset = 0;
    ElasticMeshJob elasticityJob;

    void Execute(int index) const;
};

}  // namespace Game::Squishing
