#pragma once
// What an updater gets each step: views on the soft body's buffers (aliases, not copies), valid
// as long as the body lives. The body swaps its two position buffers after each step and points
// these views at them again.
#include <memory>

#include "engine/jobs/native_array.h"
#include "engine/math/vector3.h"
#include "pet/squish/updateable_mesh_baked_connections.h"

namespace Game::Squishing {

class UpdatableMeshData {
  public:
    std::shared_ptr<const UpdateableMeshBakedConnections> backedData;
    Engine::Jobs::NativeArray<VertexConnection> verticesConnections;
    Engine::Jobs::NativeArray<Engine::Vector3> originalVertices;
    Engine::Jobs::NativeArray<Engine::Vector3> originalNormals;
    Engine::Jobs::NativeArray<Engine::Vector3> displacedVerticesCache;  // input of the step
    Engine::Jobs::NativeArray<Engine::Vector3> displacedVertices;       // output of the step
    Engine::Jobs::NativeArray<Engine::Vector3> verticesVelocities;
    Engine::Jobs::NativeArray<float> verticesStaticity;
};

}  // namespace Game::Squishing
