/*
 * Moves the vertices of a springy body, one index at a time: first the velocity, then the position
 * that follows from it. Neighbours are read from the cached positions and results go to other
 * arrays, so the order of vertices within a phase does not matter.
 */
#include "pet/squish/elastic_mesh_job.h"

namespace Game::Squishing {

using Engine::Vector3;

void ElasticMeshJob::CalculateElasticVertexVelocity(int index) const {
    // A fixed vertex returns to its rest position, and its zero velocity adds no movement in the
    // second phase.
    if (verticesStaticity.AsSpan()[static_cast<std::size_t>(index)] > kFixedStaticity) {
        displacedVertices.AsSpan()[static_cast<std::size_t>(index)] =
            originalVertices.AsSpan()[static_cast<std::size_t>(index)];
        verticesVelocities.AsSpan()[static_cast<std::size_t>(index)] = Vector3::Zero();
        return;
    }
    AccelerateFreeVertex(index);
}

void ElasticMeshJob::AccelerateFreeVertex(int index) const {
    // Spans checked once per vertex: the neighbour reads are the hot part of the step.
    const auto cache = displacedVerticesCache.AsSpan();
    const auto slots = connections.AsSpan().subspan(
        static_cast<std::size_t>(index) * static_cast<std::size_t>(connectionsChunkSize),
        static_cast<std::size_t>(connectionsChunkSize));
    const auto i = static_cast<std::size_t>(index);
    const Vector3 c = cache[i];
    Vector3 force = (originalVertices.AsSpan()[i] - c) * elasticity;
    // Starts at 1 for the pull towards the rest position, so the average never divides by zero;
    // three set neighbours give a divisor of 4.
    float n = 1;
    for (const VertexConnection& slot : slots) {
        if (slot.isSetted != 1) continue;
        const Vector3 p = cache[static_cast<std::size_t>(slot.vertexIndex)];
        const Vector3 d = p - c;
        const float length = d.Magnitude();
        // Coinciding vertices have no direction, and dividing by their distance would spread NaN.
        const Vector3 direction = length > 0.00001f ? d / length : Vector3::Zero();
        // One term restores the baked offset, the other the baked distance: at length 1.2 and
        // distance 1.0 it pulls 0.2 towards the neighbour.
        force += (p - slot.offset - c) + direction * (length - slot.distance);
        n += 1;
    }
    Vector3& velocity = verticesVelocities.AsSpan()[i];
    velocity += (force / n) * (springForce * deltaTime);
    // Applied once per step whatever its length, so more steps per second damp more.
    velocity *= dampingRate;
}

void ElasticMeshJob::ApplyDisplaceForVertexByVelocity(int index) const {
    const auto i = static_cast<std::size_t>(index);
    displacedVertices.AsSpan()[i] =
        displacedVerticesCache.AsSpan()[i] + verticesVelocities.AsSpan()[i] * deltaTime;
}

}  // namespace Game::Squishing
