/*
 * Moves one vertex per index through a time step: pinned vertices stay put, fixed ones return to
 * rest, free ones accelerate and move, and fairly stiff ones are kept from sinking too far behind
 * their surface.
 */
#include "pet/squish/squishable_mesh_job.h"

namespace Game::Squishing {

using Engine::Vector3;

void SquishableMeshJob::Execute(int index) const {
    const auto i = static_cast<std::size_t>(index);
    const auto& e = elasticityJob;
    Vector3& velocity = e.verticesVelocities.AsSpan()[i];
    if (lockedVertices.AsSpan()[i] == 1) {
        // Where the pins put it.
        velocity = Vector3::Zero();
        return;
    }
    const float s = e.verticesStaticity.AsSpan()[i];
    const Vector3 rest = e.originalVertices.AsSpan()[i];
    if (s > ElasticMeshJob::kFixedStaticity) {
        e.displacedVertices.AsSpan()[i] = rest;
        velocity = Vector3::Zero();
        return;
    }
    e.AccelerateFreeVertex(index);
    Vector3 p = e.displacedVerticesCache.AsSpan()[i] + velocity * e.deltaTime;
    if (s > kUnlimitedStaticity) {
        Vector3 diff = p - rest;
        const Vector3 normal = originalNormals.AsSpan()[i];
        if (Vector3::Dot(diff, normal) <= 0 && Vector3::Dot(velocity, normal) <= 0) {
            // The stiffer the vertex, the less it may sink: s = 0.75 with maxBackwardOffset 0.2
            // gives a limit of 0.05.
            const float limit = (1 - s) * maxBackwardOffset;
            const float squared = diff.SqrMagnitude();
            if (squared >= limit * limit) velocity *= kBounce;
            // Strictly greater, so a zero diff with a zero limit is not divided by its zero
            // length.
            if (squared > limit * limit) diff = diff / diff.Magnitude() * limit;
            p = rest + diff;
        }
    }
    e.displacedVertices.AsSpan()[i] = p;
}

}  // namespace Game::Squishing
