/*
 * Tests how glTF models are parsed, refused and turned into scene objects. The tests start from
 * the same small pet model, change it in memory where needed, write it out as glTF bytes and parse
 * those, so the real reader is used throughout. Parsing yields meshes, materials and skin data
 * mirrored in x; the build tests then instantiate a template made from the model and look at
 * bones, blend shapes and deformed vertices. The refusal tests damage a fresh copy of the model
 * and check the message.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/assets/asset_source.h"
#include "engine/assets/model.h"
#include "engine/exceptions.h"
#include "engine/objects/objects.h"
#include "engine/rendering/png.h"
#include "engine/rendering/skinned_mesh_renderer.h"
#include "engine/rendering/texture_2d.h"
#include "engine/testing/temp_dir.h"
#include "gltf_test_support.h"
#include "objects_test_support.h"

using namespace Engine;

namespace {

// All four pixels have the same opaque colour, so a check of any one of them does not depend on
// the order of the rows.
std::vector<std::uint8_t> TwoByTwoPng() {
    PixelBuffer pixels(2, 2, Color32(250, 200, 60, 255));
    return Png::Encode(pixels);
}

// The name is "pet.gltf" even for the binary form, so the reader has to tell the two apart by
// their bytes. The name also turns up in error messages and as the root object's name.
std::shared_ptr<const Model> ParsePet(const tinygltf::Model& model, bool binary = false) {
    const auto bytes = GltfTest::Write(model, binary);
    return Gltf::Parse(bytes, "pet.gltf");
}

// Allows for rounding in computed values. Values copied straight from the file are compared
// exactly elsewhere.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(GltfLoadTest, MeshSkinShapesAndMaterialsArriveMirroredInX) {
    // Both containers carry the same model, so one set of expectations serves for both.
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "glb" : "gltf");
        const auto model = ParsePet(GltfTest::Pet(TwoByTwoPng()), binary);
        ASSERT_EQ(model->meshes.size(), 1u);
        const Mesh& mesh = *model->meshes[0];
        EXPECT_EQ(mesh.Name(), "Body");
        ASSERT_EQ(mesh.VertexCount(), 7);
        EXPECT_EQ(mesh.Vertices()[1], Vector3(-1, 0, 0));
        EXPECT_EQ(mesh.Vertices()[6], Vector3(-0.5f, 1.5f, 0));
        EXPECT_EQ(mesh.Normals()[0], Vector3(0, 0, 1));
        EXPECT_EQ(mesh.Uv()[0], Vector2(0, 0));
        EXPECT_EQ(mesh.Uv()[2], Vector2(1, 1));
        ASSERT_EQ(mesh.Colors().size(), 7u);
        EXPECT_EQ(mesh.Colors()[0], Color(1, 1, 1, 1));
        EXPECT_EQ(mesh.Colors()[5], Color(0, 1, 0, 1));
        ASSERT_EQ(mesh.SubMeshCount(), 2);
        EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int>{0, 1, 2, 0, 2, 3}));
        // The second primitive's indices are moved past the first one's 4 vertices: its own 0, 1,
        // 2 become 4, 5, 6. Together they make the 7 vertices, with one submesh for each
        // primitive.
        EXPECT_EQ(mesh.GetTriangles(1), (std::vector<int>{4, 5, 6}));

        ASSERT_EQ(mesh.BoneWeights().size(), 7u);
        EXPECT_EQ(mesh.BoneWeights()[1].boneIndex0, 1);
        EXPECT_EQ(mesh.BoneWeights()[3].weight1, 0.5f);
        EXPECT_FLOAT_EQ(mesh.BoneWeights()[5].weight0, 1);
        ASSERT_EQ(mesh.Bindposes().size(), 2u);
        // A bind pose undoes the bone's rest position. The head rests at x = −1 after mirroring,
        // so its bind pose moves by +1.
        EXPECT_EQ(mesh.Bindposes()[1].GetPosition(), Vector3(1, 0, 0));

        ASSERT_EQ(mesh.BlendShapeCount(), 2);
        EXPECT_EQ(mesh.GetBlendShapeName(0), "JawOpen");
        EXPECT_EQ(mesh.GetBlendShapeName(1), "Blink");
        // 100 is the weight at which the stored offsets apply in full, so a renderer weight of 50
        // adds half of them.
        EXPECT_EQ(mesh.GetBlendShapeFrameWeight(0, 0), 100);
        EXPECT_EQ(mesh.GetBlendShapeFrame(0, 0).deltaVertices[1], Vector3(0, -1, 0));
        EXPECT_EQ(mesh.GetBlendShapeFrame(0, 0).deltaVertices[6], Vector3(0, 0.25f, 0));
        EXPECT_EQ(mesh.GetBlendShapeFrame(1, 0).deltaVertices[3], Vector3(0, 0, 0.5f));

        // Materials are listed by mesh and then by submesh, so the second index must follow the
        // order of the primitives.
        ASSERT_EQ(model->meshMaterials[0].size(), 2u);
        const auto& skin = *model->meshMaterials[0][0];
        EXPECT_EQ(skin.Shader()->Name(), "Mooble/Jelly");
        EXPECT_EQ(skin.Color(), Color(1, 0.5f, 0.25f, 1));
        const auto& eye = *model->meshMaterials[0][1];
        EXPECT_EQ(eye.Shader()->Name(), "Mooble/Lit");
        EXPECT_EQ(eye.GetFloat("_Cull"), 0);
        auto texture = std::dynamic_pointer_cast<Texture2D>(eye.MainTexture());
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->Width(), 2);
        EXPECT_EQ(texture->GetPixels32()[3], Color32(250, 200, 60, 255));
    }
}

// Tangents read from a file agree with the ones this engine computes from the same UVs.
TEST(GltfLoadTest, TangentsKeepTheirSenseAcrossTheMirror) {
    auto source = GltfTest::Pet();
    auto& quad = source.meshes[0].primitives[0];
    // +u runs along glTF's +x; the image's rows run down the quad, so the bitangent sign is -1.
    quad.attributes["TANGENT"] =
        GltfTest::Floats(source, {1, 0, 0, -1, 1, 0, 0, -1, 1, 0, 0, -1, 1, 0, 0, -1}, TINYGLTF_TYPE_VEC4);
    // Leaves the quad alone, the only primitive given tangents here, so each vertex compared has
    // one from the file.
    source.meshes[0].primitives.pop_back();
    // The morph targets and the node's weights go together: a node whose number of weights differs
    // from the number of targets is refused.
    source.meshes[0].primitives[0].targets.clear();
    source.nodes[3].weights.clear();
    auto model = ParsePet(source);
    // Works on a copy because the model's mesh is const and must keep the tangents read from the
    // file for the comparison.
    Mesh computed(*model->meshes[0]);
    computed.RecalculateTangents();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Vector4 read = model->meshes[0]->Tangents()[static_cast<std::size_t>(i)];
        const Vector4 made = computed.Tangents()[static_cast<std::size_t>(i)];
        ExpectNear({read.x, read.y, read.z}, {made.x, made.y, made.z});
        // The w part is only a sign, +1 or −1, so it is compared exactly. Mirroring x reverses
        // handedness, and a sign carried over wrongly would light normal maps inside out.
        EXPECT_EQ(read.w, made.w);
    }
}

// Adds nothing to the loop fixture; it gives the tests that instantiate objects a suite of their
// own.
class GltfBuildTest : public ObjectsTest::LoopTest {};

TEST_F(GltfBuildTest, NodesBecomeObjectsWithASkinnedRenderer) {
    auto model = ParsePet(GltfTest::Pet());
    auto root = Instantiate(Gltf::AsTemplate("Models/Pet", model));
    // The root is named after the file, "pet" from pet.gltf, and not after the address
    // "Models/Pet". The glTF nodes hang below it, which is why the paths here start with "Pet".
    EXPECT_EQ(root->Name(), "pet(Clone)");
    auto head = root->Transform().Find("Pet/Hip/Head");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->LocalPosition(), Vector3(-1, 0, 0));
    auto body = root->Transform().Find("Pet/Body");
    ASSERT_TRUE(body);
    auto renderer = body->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->SharedMesh(), model->meshes[0]);
    ASSERT_EQ(renderer->Bones().size(), 2u);
    // The bones must be the transforms of this instance, so the second one is compared with the
    // head found by path. Bones that pointed anywhere else would leave the body still when the
    // head moves.
    EXPECT_EQ(renderer->Bones()[1].Get(), head.Get());
    EXPECT_EQ(renderer->RootBone()->Name(), "Hip");
    // The weight comes from the model and is already set after building, with no call from the
    // test.
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 50);
    EXPECT_EQ(renderer->SharedMaterials().size(), 2u);
    // At rest the bones undo their bind poses: the deformed body is the mesh (in the hip's space).
    const auto& deformed = renderer->Deformed();
    // Vertex 1 lies at (−1, 0, 0) and the jaw shape moves it by (0, −1, 0). At weight 50 of 100
    // half of that applies, giving y = −0.5. Vertex 2 shows no offset.
    ExpectNear(deformed.positions[1], Vector3(-1, -0.5f, 0));
    ExpectNear(deformed.positions[2], Vector3(-1, 1, 0));
}

// The same mesh drawn without its skin keeps its blend shapes and deforms without bones.
TEST_F(GltfBuildTest, AMeshWithoutItsSkinDeformsByItsShapesAlone) {
    auto source = GltfTest::Pet();
    // A skin index of −1 means none. Only the node changes; the mesh data in the file still has
    // its joints and weights, which must be dropped.
    source.nodes[3].skin = -1;
    auto root = Instantiate(Gltf::AsTemplate("Models/Pet", ParsePet(source)));
    auto renderer = root->Transform().Find("Pet/Body")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_TRUE(renderer->SharedMesh()->BoneWeights().empty());
    // The same position as with the skin, because at rest the bones add nothing and only the
    // half-applied jaw shape moves the vertex.
    ExpectNear(renderer->Deformed().positions[1], Vector3(-1, -0.5f, 0));
}

TEST(GltfLoadTest, ExternalBuffersAreReadFromTheModelsFolderOnly) {
    StorageTesting::TempDir folder;
    auto source = GltfTest::Pet();
    // Giving the buffer a file name makes the glTF text refer to pet.bin instead of carrying the
    // data itself.
    source.buffers[0].uri = "pet.bin";
    {
        // The inner scope closes the stream, so the bytes are on disk before the model is loaded.
        std::ofstream bin(folder / "pet.bin", std::ios::binary);
        bin.write(reinterpret_cast<const char*>(source.buffers[0].data.data()),
                  static_cast<std::streamsize>(source.buffers[0].data.size()));
    }
    tinygltf::TinyGLTF writer;
    // Embedding of images and buffers is switched off, so the buffer stays a separate file that
    // the reader has to find.
    writer.WriteGltfSceneToFile(&source, (folder / "pet.gltf").string(), false, false, false, false);
    EXPECT_EQ(Gltf::Load(folder / "pet.gltf")->meshes[0]->VertexCount(), 7);

    const auto bytes = FileAssetSource::ReadFile(folder / "pet.gltf");
    // The same text is parsed again with an inner folder as its base. pet.bin lies one level
    // higher, so the reference cannot be resolved and the parse must fail.
    std::filesystem::create_directory(folder / "inner");
    EXPECT_THROW(Gltf::Parse({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, "pet.gltf",
                             folder / "inner"),
                 System::FormatException);
}

// Each case breaks one thing of a sound model; each is refused with a message naming the file
// and what is wrong.
TEST(GltfLoadTest, UnsoundFilesAreRefusedByName) {
    using Change = std::function<void(tinygltf::Model&)>;
    // `what` labels the case in the test output, `change` damages the model in place, and
    // `message` is the part of the error that must appear.
    const struct {
        const char* what;
        Change change;
        const char* message;
    } cases[] = {
        {"index past the vertices",
         [](auto& m) {
             // The quad has vertices 0 to 3, so 4 is the first index out of range. There are still
             // three indices, so the triangle rule is not what fails.
             m.meshes[0].primitives[0].indices = GltfTest::Add<std::uint16_t>(
                 m, {0, 1, 4}, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR);
         },
         "mesh 0 primitive 0 index 4 is not below its 4 vertices"},
        {"joint past the skin",
         [](auto& m) {
             // The skin has joints 0 and 1, and the first of the three vertices asks for joint 2.
             // The other vertices stay valid.
             m.meshes[0].primitives[1].attributes["JOINTS_0"] =
                 GltfTest::Add<std::uint16_t>(m, {2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
                                              TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC4);
         },
         "mesh 0 uses joint 2 of skin 0, which has 2"},
        {"accessor past its view", [](auto& m) { m.accessors[0].count = 5; },
         "(accessor 0) runs past the end"},
        {"view past its buffer", [](auto& m) { m.bufferViews[0].byteLength = 1 << 20; },
         "buffer view runs past the end of its buffer"},
        {"counts that differ", [](auto& m) { m.accessors[1].count = 3; },
         "NORMAL has 3 elements for 4 vertices"},
        {"missing accessor", [](auto& m) { m.meshes[0].primitives[0].attributes["NORMAL"] = 99; },
         "names accessor 99, which does not exist"},
        {"missing buffer view", [](auto& m) { m.accessors[2].bufferView = 99; }, "names buffer view 99"},
        {"wrong element type", [](auto& m) { m.accessors[0].type = TINYGLTF_TYPE_VEC2; },
         "POSITION (accessor 0) has 2 components"},
        {"indices not triangles",
         [](auto& m) {
             // Both indices exist, so only their number is wrong: 2 is not a multiple of 3.
             m.meshes[0].primitives[0].indices = GltfTest::Add<std::uint8_t>(
                 m, {0, 1}, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_SCALAR);
         },
         "has 2 indices, not triangles"},
        {"lines", [](auto& m) { m.meshes[0].primitives[0].mode = TINYGLTF_MODE_LINE; }, "draws mode 1"},
        {"targets that differ", [](auto& m) { m.meshes[0].primitives[1].targets.pop_back(); },
         "has 1 morph targets"},
        {"inverse bind matrices short",
         [](auto& m) {
             // A matrix takes 16 floats, so this holds one matrix while the skin's two joints need
             // two.
             m.skins[0].inverseBindMatrices = GltfTest::Floats(m, std::vector<float>(16), TINYGLTF_TYPE_MAT4);
         },
         "hold 1 matrices for 2 joints"},
        {"missing material", [](auto& m) { m.meshes[0].primitives[0].material = 7; }, "names material 7"},
        {"missing joint node", [](auto& m) { m.skins[0].joints[1] = 9; }, "skin 0 names joint node 9"},
        {"a loop of nodes", [](auto& m) { m.nodes[2].children = {1}; },
         "node 2 takes node 1, which already has a parent"},
        {"a node twice",
         [](auto& m) {
             // Listing a child twice breaks the same rule as a loop: a node may have only one
             // parent. Without that rule, walking the tree could build a node twice or never end.
             m.nodes[1].children = {2, 2};
         },
         "already has a parent"},
        {"missing mesh", [](auto& m) { m.nodes[3].mesh = 5; }, "node 3 names mesh 5"},
        {"weights for other targets", [](auto& m) { m.nodes[3].weights = {1}; },
         "1 morph weights for 2 targets"},
        {"not a PNG",
         [](auto& m) {
             // The image has to be reachable: a texture points to it and the second material
             // points to the texture. The message names the image by its index because it has no
             // file of its own.
             tinygltf::Image image;
             image.uri = "data:image/png;base64,AAAA";
             m.images = {image};
             m.textures = {tinygltf::Texture{}};
             m.textures[0].source = 0;
             m.materials[1].pbrMetallicRoughness.baseColorTexture.index = 0;
         },
         "image 0"},
        {"no position", [](auto& m) { m.meshes[0].primitives[1].attributes.erase("POSITION"); },
         "primitive 1 has no POSITION"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new model, so the damage done by one cannot reach the next.
        auto source = GltfTest::Pet();
        c.change(source);
        // The message needs two checks, so the exception is caught by hand. Reaching the line
        // after ParsePet means that the damaged model was accepted, and the case is marked as
        // failed while the loop goes on.
        try {
            ParsePet(source);
            ADD_FAILURE() << "accepted";
        } catch (const System::FormatException& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("'pet.gltf'"), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

TEST(GltfLoadTest, DocumentsThatAreNotGltfAreRefused) {
    // These texts fail at different depths: nothing at all, broken JSON, a binary mark without a
    // usable body, and sound JSON whose buffer names an absolute path. All must end in the same
    // exception type, so callers need to catch only one.
    for (std::string text : {"", "{", "glTF\x02\0\0\0",
                             "{\"asset\": {\"version\": \"2.0\"}, \"buffers\": [{\"byteLength\": 9, \"uri\": "
                             "\"/etc/passwd\"}]}"}) {
        SCOPED_TRACE(text);
        // The parser gets a pointer and a length instead of a string, so the length alone tells it
        // where the input ends.
        EXPECT_THROW(
            Gltf::Parse({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, "bad.gltf"),
            System::FormatException);
    }
}

}  // namespace
