#pragma once
// The pet model: the skinned jelly body with the face patches that lie on it (mouth, eye lines,
// cheeks) and the two eyes, plus the side documents the soft body reads.
#include "pet_content/body.h"
#include "pet_content/gltf_export.h"
#include "pet_content/output.h"

namespace PetContent {

// Node names of the pet model.
inline constexpr char kBodyNode[] = "BodyMesh";
inline constexpr char kMouthNode[] = "Mouth";
inline constexpr char kEyeLineNode[] = "EyeLine";
inline constexpr char kCheeksNode[] = "Cheeks";
inline constexpr char kEyeLeftNode[] = "EyeLeft";
inline constexpr char kEyeRightNode[] = "EyeRight";

// Material slots of the pet model, in this order: body, mouth (lips), eye line, cheeks, eyes.
Scene MakePetScene(const Body& body);

// {"chunkSize", "data": [[isSetted, vertexIndex, distance, offset x, y, z] per slot],
//  "joinedVertices": [[...] or null per vertex], "verticesStaticity": [...]}
Json::Value ConnectionsDocument(const SoftBodyData& soft);
// {"verticesBlends": [{"vertexIndex", "data": [{"framesCount", "vertexFrames", "normalFrames"} per
//  blend shape]}], "keyPoints": [{"name", "vertexIndex", "position", "normal"}]}
Json::Value KeyPointsDocument(const Body& body);

void WritePet(Output& output);

}  // namespace PetContent
