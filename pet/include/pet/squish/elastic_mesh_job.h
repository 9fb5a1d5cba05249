#pragma once
// One spring step of a soft body, run for every vertex in parallel: each vertex is pulled towards
// its rest position and towards the rest geometry of its connected neighbours, then damped.
// Execute(i) writes only element i of the positions and velocities and reads the cache, the rest
// data and the connections, which no invocation writes.
#include "engine/jobs/native_array.h"
#include "engine/math/vector3.h"
#include "pet/squish/vertex_connection.h"

namespace Game::Squishing {

struct ElasticMeshJob {
    // Above it a vertex never moves.
    static constexpr float kFixedStaticity = 0.99999f;

    Engine::Jobs::NativeArray<float> verticesStaticity;
    Engine::Jobs::NativeArray<VertexConnection> connections;
    Engine::Jobs::NativeArray<Engine::Vector3> originalVertices;
    Engine::Jobs::NativeArray<Engine::Vector3> displacedVerticesCache;
    Engine::Jobs::NativeArray<Engine::Vector3> displacedVertices;
    Engine::Jobs::NativeArray<Engine::Vector3> verticesVelocities;
    int connectionsChunkSize = 0;
    float springForce = 0;
    float dampingRate = 0;
    float elasticity = 0;
    float deltaTime = 0;

    // The velocity step: a fixed vertex is put back at rest with no velocity.
    void CalculateElasticVertexVelocity(int index) const;
    void ApplyDisplaceForVertexByVelocity(int index) const;
    void Execute(int index) const {
        CalculateElasticVertexVelocity(index);
        ApplyDisplaceForVertexByVelocity(index);
    }

    // The spring and damping part of the velocity step, for a vertex that is free.
    void AccelerateFreeVertex(int index) const;
};

}  // namespace Game::Squishing
