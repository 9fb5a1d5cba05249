#pragma once
// The baked spring table of a soft body: each vertex owns a fixed run of slots, each slot naming
// one neighbour with its rest geometry; and, per vertex, the other vertices at its position.
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/math/vector3.h"

namespace Game::Squishing {

struct VertexConnection {
    std::uint8_t isSetted = 0;  // 1 when the slot holds a connection
    std::int32_t vertexIndex = 0;
    float distance = 0;      // |neighbour rest position - vertex rest position|
    Engine::Vector3 offset;  // neighbour rest position - vertex rest position (mesh-local)
};
static_assert(std::is_trivially_copyable_v<VertexConnection>, "shared with jobs as a plain value");

struct JoinedVertices {
    // None when no other vertex shares this one's position (seams and poles repeat vertices).
    std::optional<std::vector<int>> vertices;
};

}  // namespace Game::Squishing
