#pragma once
// Reads the baked key points of the pet's body ("Pet/BakedKeyPoints"): blend deltas per key-point
// vertex and the key points by name, x mirrored into the engine's space as the model loader does.
// A faulty file is a System::FormatException naming it.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "pet/squish/updateable_mesh_baked_key_points.h"

namespace Game::Squishing::BakedKeyPointsReader {

std::shared_ptr<const UpdateableMeshBakedKeyPoints> Load(const std::filesystem::path& file);
// Key-point name -> vertex index.
std::map<std::string, int> LoadKeyPointVertices(const std::filesystem::path& file);

}  // namespace Game::Squishing::BakedKeyPointsReader
