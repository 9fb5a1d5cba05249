/*
 * Puts the pet's scene together and writes it with its baked data. MakePetScene lays out the bones
 * first, then hangs the skinned body and face patches on them, and last the two eyes. The face
 * functions map patch coordinates s and w to a place on the front of the body. The JSON documents
 * refer to vertices by index, so they have to be made from the same Body as the model.
 */
#include "pet_content/pet.h"

#include <cmath>

#include "pet_content/looks.h"

namespace PetContent {

namespace {

Json::Value Triple(Vector3 v) {
    return Json::Value::array({v.x, v.y, v.z});
}

// A smile that is a little open: corners up, the middle lowest.
Vector2 MouthPlace(float s, float w) {
    // s runs from corner to corner, x from -0.19 to 0.19, and k is the same position from -1 to 1.
    const float x = (s * 2 - 1) * 0.19f;
    const float k = x / 0.19f;
    const float centre = kMouthHeight - 0.045f * (1 - k * k);
    // The opening is 0.087 high in the middle and 0.012 at the corners. The clamp keeps a rounding
    // error at the corners from giving pow a negative base, which would be NaN.
    const float depth = 0.075f * std::pow(std::max(0.0f, 1 - k * k), 0.6f) + 0.012f;
    return {x, centre + 0.012f - w * depth};
}

// The upper lid line over one eye, a thin arc; `side` +1 for the left eye.
std::function<Vector2(float, float)> LidPlace(float side) {
    // Captures side by value because the function is used after this call has returned.
    return [side](float s, float w) {
        const float a = (s * 2 - 1);
        const float x = side * kEyeSpacing + a * 0.16f;
        // The factor 0.82 leaves 0.18 under the root at the corners, so the line ends there at a
        // finite slope: it falls from 0.15 above eye height to about 0.052.
        const float arc = kEyeHeight + 0.17f * std::sqrt(std::max(0.0f, 1 - 0.82f * a * a)) - 0.02f;
        // From 0.022 in the middle down to 0.0094 at the corners.
        const float thickness = 0.018f * (1 - 0.7f * a * a) + 0.004f;
        return Vector2{x, arc + (w - 0.5f) * thickness};
    };
}

std::function<Vector2(float, float)> CheekPlace(float side) {
    return [side](float s, float w) {
        // Polar coordinates: s goes round and w goes outwards, so w = 0 is the centre. The 1.3
        // below widens the circle to an oval.
        const float a = 3.14159265f * 2 * s, r = 0.085f * w;
        return Vector2{side * 0.5f + r * 1.3f * std::cos(a), kMouthHeight + 0.13f + r * std::sin(a)};
    };
}

// Joints, weights and morph deltas are joined in the same order as the vertices, so that each
// vertex keeps its own. Both sides need the same morphs in the same order, as the loop counts
// those of a and reads b at the same index.
Geometry Merge(Geometry a, const Geometry& b) {
    a.Append(b);
    a.joints.insert(a.joints.end(), b.joints.begin(), b.joints.end());
    a.weights.insert(a.weights.end(), b.weights.begin(), b.weights.end());
    for (std::size_t m = 0; m < a.morphs.size(); ++m) {
        a.morphs[m].positions.insert(a.morphs[m].positions.end(), b.morphs[m].positions.begin(),
                                     b.morphs[m].positions.end());
        a.morphs[m].normals.insert(a.morphs[m].normals.end(), b.morphs[m].normals.begin(),
                                   b.morphs[m].normals.end());
    }
    return a;
}

}  // namespace

Scene MakePetScene(const Body& body) {
    Scene scene;
    const auto& pink = BodyColors().front().color;
    // The order matters: the meshes below pick their material by position, 0 for the body up to 4
    // for the eyes.
    scene.materials = {JellyMaterial("Body", pink, 0.6f), JellyMaterial("Lips", {0.62f, 0.14f, 0.24f}),
                       JellyMaterial("EyeLine", {0.22f, 0.16f, 0.24f}, 0.1f),
                       JellyMaterial("Cheeks", {1.0f, 0.45f, 0.55f}, 0.2f),
                       JellyMaterial("Eyes", {1, 1, 1}, 0.9f)};
    // Bones go in before any other node, so a bone's index is also its node index. The parent
    // numbers and the eyes' parent 2 rely on this.
    for (const auto& bone : body.bones) {
        scene.nodes.push_back({bone.name, bone.parent, bone.localPosition});
        scene.joints.push_back(static_cast<int>(scene.nodes.size()) - 1);
    }
    // Adds a mesh and a root node for it; the bones move it through the skin, not through a
    // parent.
    auto skinned = [&](const char* name, Geometry geometry, int material) {
        scene.meshes.push_back({name, {{std::move(geometry), material}}});
        SceneNode node{name, -1};
        node.mesh = static_cast<int>(scene.meshes.size()) - 1;
        node.skinned = true;
        scene.nodes.push_back(node);
    };
    skinned(kBodyNode, body.geometry, 0);
    skinned(kMouthNode, FacePatch(24, 6, MouthPlace, 0.004f), 1);
    skinned(kEyeLineNode,
            Merge(FacePatch(16, 2, LidPlace(1), 0.005f), FacePatch(16, 2, LidPlace(-1), 0.005f)), 2);
    skinned(kCheeksNode,
            Merge(FacePatch(20, 3, CheekPlace(1), 0.003f), FacePatch(20, 3, CheekPlace(-1), 0.003f)), 3);
    // The eyes ride on the spine bone, facing out of the body where they sit.
    scene.meshes.push_back({"Eye", {{MakeEye(), 4}}});
    // Both eyes share this one mesh.
    const int eyeMesh = static_cast<int>(scene.meshes.size()) - 1;
    Vector3 spine = Vector3::Zero();
    // Adds up the local positions from bone 2 to the root, which gives its place in the body
    // because the bones are set up with positions and no rotation. A negative parent ends the
    // walk.
    for (int b = 2; b >= 0; b = body.bones[b].parent) spine += body.bones[b].localPosition;
    for (auto [name, side] : {std::pair{kEyeLeftNode, 1.0f}, std::pair{kEyeRightNode, -1.0f}}) {
        const Vector3 at = FrontPoint(side * kEyeSpacing, kEyeHeight);
        // The direction from the surface point to the same point lifted by 1. Blended with forward
        // at weight 1.5 below, a normal 30 degrees off ends up about 12 degrees off.
        const Vector3 normal = Vector3::Normalize(FrontPoint(side * kEyeSpacing, kEyeHeight, 1) - at);
        // The node is a child of bone 2, so its position is taken relative to that bone.
        SceneNode node{name, 2, at - spine};
        // Mostly forwards: eyes that follow the curve too far look cross-eyed.
        node.rotation = Engine::Quaternion::FromToRotation(
            Vector3::Forward(), Vector3::Normalize(normal + Vector3::Forward() * 1.5f));
        node.mesh = eyeMesh;
        scene.nodes.push_back(node);
    }
    return scene;
}

Json::Value ConnectionsDocument(const SoftBodyData& soft) {
    Json::Value data = Json::Value::array(), joined = Json::Value::array();
    // Each slot becomes six numbers in a fixed order: set flag, vertex index, distance, then the
    // offset's x, y and z. A reader has to go by position.
    for (const auto& slot : soft.data)
        data.push_back(Json::Value::array({slot.set ? 1 : 0, slot.vertexIndex, slot.distance, slot.offset.x,
                                           slot.offset.y, slot.offset.z}));
    // A vertex with no joined ones is stored as null, not as an empty list, and still takes up its
    // place.
    for (const auto& list : soft.joinedVertices)
        joined.push_back(list.empty() ? Json::Value() : Json::Value(list));
    return {{"chunkSize", soft.chunkSize},
            {"data", data},
            {"joinedVertices", joined},
            {"verticesStaticity", soft.staticity}};
}

Json::Value KeyPointsDocument(const Body& body) {
    const auto& g = body.geometry;
    Json::Value blends = Json::Value::array(), points = Json::Value::array();
    for (const auto& point : body.keyPoints) {
        // The same index reads the base geometry and each morph, so every morph needs an entry per
        // vertex. Each morph is stored as a single frame.
        const int i = point.vertexIndex;
        Json::Value data = Json::Value::array();
        for (const auto& morph : g.morphs)
            data.push_back({{"framesCount", 1},
                            {"vertexFrames", Json::Value::array({Triple(morph.positions[i])})},
                            {"normalFrames", Json::Value::array({Triple(morph.normals[i])})}});
        blends.push_back({{"vertexIndex", i}, {"data", data}});
        points.push_back({{"name", point.name},
                          {"vertexIndex", i},
                          {"position", Triple(g.positions[i])},
                          {"normal", Triple(g.normals[i])}});
    }
    return {{"verticesBlends", blends}, {"keyPoints", points}};
}

// One Body feeds all three files, which keeps the vertex indices in the baked data in step with
// the model.
void WritePet(Output& output) {
    const Body body = MakeBody();
    output.Model("Pet/Model", "pet/pet.glb", MakePetScene(body));
    output.Data("Pet/BakedConnections", "pet/body_connections.json", ConnectionsDocument(body.soft),
                Json::Format::Compact);
    output.Data("Pet/BakedKeyPoints", "pet/body_key_points.json", KeyPointsDocument(body));
}

}  // namespace PetContent
