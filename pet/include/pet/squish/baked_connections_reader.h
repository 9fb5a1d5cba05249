#pragma once
// Reads a soft body's connections document: {"chunkSize", "data": [[isSetted, vertexIndex,
// distance, offset x, y, z] per slot], "joinedVertices": [[...] or null per vertex],
// "verticesStaticity": [...]}. The document is in glTF's space: offsets are mirrored in x into the
// engine's, as the model loader mirrors the mesh. A faulty document throws
// System::FormatException naming the file and what is wrong.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "pet/squish/updateable_mesh_baked_connections.h"

namespace Game::Squishing {

class BakedConnectionsReader {
  public:
    static std::shared_ptr<const UpdateableMeshBakedConnections> Parse(std::string_view text,
                                                                       const std::string& file);
    static std::shared_ptr<const UpdateableMeshBakedConnections> Load(const std::filesystem::path& file);
};

}  // namespace Game::Squishing
