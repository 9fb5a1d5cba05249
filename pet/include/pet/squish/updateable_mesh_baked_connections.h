#pragma once
// The connections baked for one deformable mesh ("Pet/BakedConnections" for the pet's body).
// Offsets are in the engine's space (the reader mirrors the file's x, as the model loader does).
#include <string>
#include <vector>

#include "pet/squish/vertex_connection.h"

namespace Game::Squishing {

struct UpdateableMeshBakedConnections {
    int chunkSize = 0;                           // connection slots per vertex
    std::vector<VertexConnection> data;          // vertex count × chunkSize
    std::vector<JoinedVertices> joinedVertices;  // one per vertex
    std::vector<float> verticesStaticity;        // one per vertex, 0 free .. 1 fixed

    int VertexCount() const { return static_cast<int>(joinedVertices.size()); }
    // Throws System::ArgumentException naming `meshName` unless every table is sized for
    // `vertexCount` vertices.
    void CheckFits(int vertexCount, const std::string& meshName) const;
};

}  // namespace Game::Squishing
