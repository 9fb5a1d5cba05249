#include <gtest/gtest.h>

#include "engine/assets/model.h"
#include "engine/rendering/light.h"
#include "engine/testing/round_body.h"
#include "gltf_test_support.h"
#include "render_image_support.h"
#include "render_scene_support.h"

using namespace Engine;
using namespace RenderTest;

namespace {

// An engine mesh written out as a glTF primitive, mirrored back into glTF's right-handed space.
tinygltf::Primitive PrimitiveOf(tinygltf::Model& model, const Mesh& mesh, int material) {
    std::vector<float> positions, normals, uv;
    for (const Vector3 p : mesh.Vertices()) positions.insert(positions.end(), {-p.x, p.y, p.z});
    for (const Vector3 n : mesh.Normals()) normals.insert(normals.end(), {-n.x, n.y, n.z});
    for (const Vector2 t : mesh.Uv()) uv.insert(uv.end(), {t.x, 1 - t.y});
    std::vector<std::uint32_t> indices(mesh.Triangles().begin(), mesh.Triangles().end());
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.material = material;
    primitive.attributes["POSITION"] = GltfTest::Floats(model, positions, TINYGLTF_TYPE_VEC3);
    primitive.attributes["NORMAL"] = GltfTest::Floats(model, normals, TINYGLTF_TYPE_VEC3);
    primitive.attributes["TEXCOORD_0"] = GltfTest::Floats(model, uv, TINYGLTF_TYPE_VEC2);
    primitive.indices =
        GltfTest::Add(model, indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR);
    return primitive;
}

tinygltf::Material Colored(const char* name, std::vector<double> color) {
    tinygltf::Material material;
    material.name = name;
    material.pbrMetallicRoughness.baseColorFactor = std::move(color);
    return material;
}

// A round coral body with two dark eyes on the side that faces glTF's -z.
tinygltf::Model Critter() {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.materials = {Colored("Body", {0.98, 0.55, 0.45, 1}), Colored("Eye", {0.15, 0.12, 0.2, 1})};
    tinygltf::Mesh body, eye;
    body.primitives = {PrimitiveOf(model, *Testing::RoundBody(24, 32), 0)};
    eye.primitives = {PrimitiveOf(model, *Testing::RoundBody(8, 12), 1)};
    model.meshes = {body, eye};
    tinygltf::Node root, bodyNode, left, right;
    root.name = "Critter";
    root.children = {1, 2, 3};
    bodyNode.mesh = 0;
    left.mesh = right.mesh = 1;
    left.translation = {-0.35, 0.25, -0.88};
    right.translation = {0.35, 0.25, -0.88};
    left.scale = right.scale = {0.16, 0.2, 0.16};
    model.nodes = {root, bodyNode, left, right};
    tinygltf::Scene scene;
    scene.nodes = {0};
    model.scenes = {scene};
    return model;
}

class RenderGltfTest : public SceneTest {};

// The body shows its outside (the eyes are in front of it, not hidden behind its far side), lit
// from above, and its face towards the camera.
TEST_F(RenderGltfTest, ALoadedModelDrawsItsOutsideFacingTheCamera) {
    UnlitShader("Mooble/Lit");
    const auto bytes = GltfTest::Write(Critter(), true);
    auto model = Gltf::Parse(bytes, "critter.glb");
    auto camera = OrthoCamera("camera", Color(0.95f, 0.92f, 0.85f, 1));
    camera->SetOrthographic(false);
    camera->SetFieldOfView(35);
    auto sun = GameObject::Create("sun")->AddComponent<Light>();
    sun->Transform().SetForward({0.3f, -1, 0.6f});
    Instantiate(Gltf::AsTemplate("Models/Critter", model));
    renderer->RenderFrame();
    const PixelBuffer frame = renderer->ReadDisplay();
    // Both eyes show in the upper half, one each side, over a lit coral face.
    auto darkIn = [&](int fromX, int toX) {
        int dark = 0;
        for (int y = kSize / 2; y < kSize; ++y)
            for (int x = fromX; x < toX; ++x) dark += frame.Get(x, y).r < 90 ? 1 : 0;
        return dark;
    };
    EXPECT_GT(darkIn(0, kSize / 2), 3);
    EXPECT_GT(darkIn(kSize / 2, kSize), 3);
    EXPECT_GT(frame.Get(kSize / 2, kSize / 3).r, 150);
    EXPECT_TRUE(MatchesReference(frame, "gltf_critter"));
}

}  // namespace
