#pragma once
// Blend-shape deltas of the vertices objects are attached to, baked with the body mesh.
#include <map>
#include <optional>
#include <vector>

#include "engine/math/vector3.h"

namespace Game::Squishing {

// One blend shape at one vertex: the position and normal delta of each of its frames (mesh-local),
// the frames evenly spread over the shape's weight range.
struct VertexBlendData {
    int framesCount = 0;
    std::vector<Engine::Vector3> vertexFrames;
    std::vector<Engine::Vector3> normalFrames;
};

struct VertexBlends {
    int vertexIndex = 0;
    // One entry per blend shape of the mesh, in its order.
    std::vector<VertexBlendData> data;
};

class UpdateableMeshBakedKeyPoints {
  public:
    std::vector<VertexBlends> verticesBlends;

    // By vertex, the first entry of each; built at the first call.
    const std::map<int, const VertexBlends*>& BlendsMap() const;

  private:
    mutable std::optional<std::map<int, const VertexBlends*>> _blendsMap;
};

}  // namespace Game::Squishing
