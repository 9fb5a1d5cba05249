#pragma once
// Scenes of meshes written as binary glTF 2.0 (.glb) with tinygltf. Geometry is in glTF's own
// coordinates; texture coordinates are given with v up (0 at the bottom of a picture) and written
// with glTF's v down. Each material names its shader in the material's extras ("shader") along
// with named colours and floats, the way material documents do. Morph targets are named in the
// mesh's extras ("targetNames"). The same scene always gives the same bytes.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "pet_content/geometry.h"

namespace PetContent {

struct SceneMaterial {
    std::string name;
    std::string shader;
    Engine::Color color{1, 1, 1, 1};
    std::map<std::string, Engine::Color> colors;  // further colours beside "_Color"
    std::map<std::string, float> floats;
};

struct ScenePrimitive {
    Geometry geometry;
    int material = 0;
};

struct SceneMesh {
    std::string name;
    std::vector<ScenePrimitive> primitives;
};

struct SceneNode {
    std::string name;
    int parent = -1;
    Vector3 translation;
    Engine::Quaternion rotation = Engine::Quaternion::Identity();
    Vector3 scale{1, 1, 1};
    int mesh = -1;
    bool skinned = false;  // its mesh is skinned to the scene's joints
    // Written as the node's extras (numbers only, e.g. a camera framing's "fov").
    std::map<std::string, float> extras;
};

struct Scene {
    std::vector<SceneMaterial> materials;
    std::vector<SceneMesh> meshes;
    std::vector<SceneNode> nodes;  // parents before children
    std::vector<int> joints;       // node indices of the skin's joints, empty when nothing is skinned
};

// Throws std::runtime_error naming the file when it cannot be written.
void WriteGlb(const Scene& scene, const std::filesystem::path& file);

}  // namespace PetContent
