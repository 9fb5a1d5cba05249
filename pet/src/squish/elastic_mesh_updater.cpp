/*
 * Prepares the spring job for a mesh and works out how to split a time step that is too long for
 * the spring force. GetUpdateJobHandle passes the job to ScheduleSteps with an accessor for its
 * deltaTime, so the step length can be changed from there.
 */
#include "pet/squish/elastic_mesh_updater.h"

#include <algorithm>
#include <cmath>

#include "engine/time.h"

namespace Game::Squishing {

ElasticMeshJob ElasticMeshUpdater::CreateElasticMeshJob(const UpdatableMeshData& meshData) const {
    return ElasticMeshJob{.verticesStaticity = meshData.verticesStaticity,
                          .connections = meshData.verticesConnections,
                          .originalVertices = meshData.originalVertices,
                          .displacedVerticesCache = meshData.displacedVerticesCache,
                          .displacedVertices = meshData.displacedVertices,
                          .verticesVelocities = meshData.verticesVelocities,
                          .connectionsChunkSize = meshData.backedData->chunkSize,
                          .springForce = springForce,
                          .dampingRate = dampingRate,
                          .elasticity = elasticity,
                          .deltaTime = Engine::Time::FixedDeltaTime()};
}

// Stiffness grows with the square of the time step, hence the root. A force of 3000 over 0.04 s
// gives 4.8 against a limit of 1.2, so two steps of 0.02 s.
std::pair<int, float> ElasticMeshUpdater::SubSteps(float deltaTime) const {
    constexpr float kStableStiffness = 3000 * 0.02f * 0.02f;
    // A step that needs more is a stall, not time to simulate: past it the body moves slower.
    constexpr int kMostSubSteps = 64;
    const float stiffness = springForce * deltaTime * deltaTime;
    // Written as a negation so that NaN also takes the single step. Beyond it springForce is
    // positive and can be divided by.
    if (!(stiffness > kStableStiffness)) return {1, deltaTime};
    const float steps = std::min<float>(kMostSubSteps, std::ceil(std::sqrt(stiffness / kStableStiffness)));
    // The second bound matters at the cap: 2 s at a force of 3000 would need 100 steps, but 64
    // steps of 0.02 s cover only 1.28 s.
    return {static_cast<int>(steps), std::min(deltaTime / steps, std::sqrt(kStableStiffness / springForce))};
}

Engine::Jobs::JobHandle ElasticMeshUpdater::GetUpdateJobHandle(std::shared_ptr<UpdatableMeshData> meshData) {
    return ScheduleSteps(
        CreateElasticMeshJob(*meshData), [](ElasticMeshJob& job) -> float& { return job.deltaTime; },
        *meshData);
}

}  // namespace Game::Squishing
