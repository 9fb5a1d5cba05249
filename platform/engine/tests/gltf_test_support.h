/*
 * Add is the only function that puts bytes into the model's buffer, and the accessor numbers it
 * returns are stored in the primitives and the skin. Pet assembles a whole model this way, and
 * Write turns a model into file bytes. Meshes, nodes, materials and joints refer to each other by
 * position in their vectors, so reordering a push or a list means changing the numbers that point
 * to it.
 */
#pragma once
// glTF documents made in code (tinygltf writes them), for the loader's tests and fuzz seeds.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <tiny_gltf.h>

namespace GltfTest {

// Appends `values` to buffer 0 as a new buffer view and accessor; returns the accessor.
template <class T>
int Add(tinygltf::Model& model, const std::vector<T>& values, int componentType, int type,
        bool normalized = false) {
    if (model.buffers.empty()) model.buffers.emplace_back();
    // The zero padding that follows keeps views on 4-byte boundaries, as glTF wants offsets to be
    // multiples of the component size. Bytes and shorts can leave the buffer at an uneven length.
    auto& data = model.buffers[0].data;
    while (data.size() % 4) data.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    // Must be read before the buffer grows, as the old end is where the new values start.
    view.byteOffset = data.size();
    view.byteLength = values.size() * sizeof(T);
    data.resize(data.size() + view.byteLength);
    std::memcpy(data.data() + view.byteOffset, values.data(), view.byteLength);
    model.bufferViews.push_back(view);
    tinygltf::Accessor accessor;
    accessor.bufferView = static_cast<int>(model.bufferViews.size() - 1);
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.normalized = normalized;
    // tinygltf's vector constants equal their component counts (VEC3 is 3), but the scalar and
    // matrix constants do not. Only scalars, vectors and MAT4 are counted correctly here. Twelve
    // floats as VEC3 give a count of 4.
    const int components = type == TINYGLTF_TYPE_SCALAR ? 1 : type == TINYGLTF_TYPE_MAT4 ? 16 : type;
    accessor.count = values.size() / static_cast<std::size_t>(components);
    model.accessors.push_back(accessor);
    return static_cast<int>(model.accessors.size() - 1);
}

inline int Floats(tinygltf::Model& model, const std::vector<float>& values, int type) {
    return Add(model, values, TINYGLTF_COMPONENT_TYPE_FLOAT, type);
}

// A small pet: a skinned body of two primitives (a quad of two bones and a triangle), two morph
// targets named "JawOpen" and "Blink", a root, a hip and a head joint one unit along +x, and two
// materials (one naming its shader, one with a PNG texture when `png` is given); the triangle's
// corners are red, green and blue.
inline tinygltf::Model Pet(const std::vector<std::uint8_t>& png = {}) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    tinygltf::Primitive quad;
    quad.mode = TINYGLTF_MODE_TRIANGLES;
    quad.material = 0;
    // Counter-clockwise seen from +z, glTF's front.
    quad.attributes["POSITION"] = Floats(model, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, TINYGLTF_TYPE_VEC3);
    quad.attributes["NORMAL"] = Floats(model, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, TINYGLTF_TYPE_VEC3);
    // Texture v runs downwards in glTF, so the bottom corners of the quad have v = 1.
    quad.attributes["TEXCOORD_0"] = Floats(model, {0, 1, 1, 1, 1, 0, 0, 0}, TINYGLTF_TYPE_VEC2);
    // These are positions in the skin's joint list, not node numbers: 0 is the hip and 1 the head.
    // The fourth corner names both and is shared half and half by the weights below.
    quad.attributes["JOINTS_0"] =
        Add<std::uint8_t>(model, {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0},
                          TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4);
    quad.attributes["WEIGHTS_0"] =
        Floats(model, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0}, TINYGLTF_TYPE_VEC4);
    quad.indices = Add<std::uint16_t>(model, {0, 1, 2, 0, 2, 3}, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                      TINYGLTF_TYPE_SCALAR);
    // Morph targets store offsets from the base positions: this one lowers the two bottom corners
    // by 1, and the next moves the fourth corner 0.5 along +z.
    quad.targets.push_back(
        {{"POSITION", Floats(model, {0, -1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0}, TINYGLTF_TYPE_VEC3)}});
    quad.targets.push_back(
        {{"POSITION", Floats(model, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f}, TINYGLTF_TYPE_VEC3)}});
    // Unlike the quad, this primitive has no indices or normals, and it stores joints as shorts
    // and weights as normalized bytes, so a loader meets other encodings too.
    tinygltf::Primitive triangle;
    triangle.mode = TINYGLTF_MODE_TRIANGLES;
    triangle.material = 1;
    triangle.attributes["POSITION"] = Floats(model, {0, 1, 0, 1, 1, 0, 0.5f, 1.5f, 0}, TINYGLTF_TYPE_VEC3);
    triangle.attributes["TEXCOORD_0"] = Floats(model, {0, 0, 1, 0, 0.5f, 1}, TINYGLTF_TYPE_VEC2);
    // Normalized means that 65535 is read as 1.0; likewise 255 in the byte weights below.
    triangle.attributes["COLOR_0"] =
        Add<std::uint16_t>(model, {65535, 0, 0, 0, 65535, 0, 0, 0, 65535},
                           TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC3, true);
    triangle.attributes["JOINTS_0"] =
        Add<std::uint16_t>(model, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
                           TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC4);
    triangle.attributes["WEIGHTS_0"] =
        Add<std::uint8_t>(model, {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0},
                          TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, true);
    triangle.targets.push_back(
        {{"POSITION", Floats(model, {0, 0, 0, 0, 0, 0, 0, 0.25f, 0}, TINYGLTF_TYPE_VEC3)}});
    // Nine zeros, no movement for three corners. glTF requires all primitives of a mesh to have
    // the same number of targets, so it cannot be left out.
    triangle.targets.push_back({{"POSITION", Floats(model, std::vector<float>(9), TINYGLTF_TYPE_VEC3)}});
    tinygltf::Mesh mesh;
    mesh.name = "Body";
    mesh.primitives = {quad, triangle};
    mesh.extras = tinygltf::Value(tinygltf::Value::Array{tinygltf::Value(std::string("JawOpen")),
                                                         tinygltf::Value(std::string("Blink"))});
    // Wraps the array just stored as the value of "targetNames". The names follow the order of the
    // targets, so "JawOpen" is target 0.
    mesh.extras = tinygltf::Value(tinygltf::Value::Object{{"targetNames", mesh.extras}});
    model.meshes.push_back(mesh);

    tinygltf::Skin skin;
    skin.joints = {1, 2};
    // Matrices are stored column by column, so the last four numbers hold the translation. The
    // head's -1 in x cancels its node's +1, leaving the mesh unmoved in the bind pose.
    skin.inverseBindMatrices = Floats(model, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0,  0, 0, 1,
                                              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1},
                                      TINYGLTF_TYPE_MAT4);
    model.skins.push_back(skin);

    tinygltf::Node root, hip, head, body;
    root.name = "Pet";
    // Children are positions in `model.nodes` as filled below: root 0, hip 1, head 2, body 3.
    root.children = {1, 3};
    hip.name = "Hip";
    hip.children = {2};
    head.name = "Head";
    head.translation = {1, 0, 0};
    body.name = "Body";
    body.mesh = 0;
    body.skin = 0;
    // The first target is half applied by default: the quad's bottom edge sits 0.5 lower and the
    // triangle's tip 0.125 higher.
    body.weights = {0.5, 0};
    model.nodes = {root, hip, head, body};
    tinygltf::Scene scene;
    scene.nodes = {0};
    model.scenes.push_back(scene);
    model.defaultScene = 0;

    tinygltf::Material skinMaterial, eye;
    skinMaterial.name = "Skin";
    skinMaterial.pbrMetallicRoughness.baseColorFactor = {1, 0.5, 0.25, 1};
    skinMaterial.extras =
        tinygltf::Value(tinygltf::Value::Object{{"shader", tinygltf::Value(std::string("Mooble/Jelly"))}});
    eye.name = "Eye";
    eye.doubleSided = true;
    if (!png.empty()) {
        tinygltf::Image image;
        image.name = "EyeTexture";
        image.mimeType = "image/png";
        // The number the view will get when Add appends it, so it has to be taken before that
        // call.
        image.bufferView = static_cast<int>(model.bufferViews.size());
        Add(model, png, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_SCALAR);
        // Add also made an accessor, but an image refers to its buffer view directly.
        model.accessors.pop_back();
        model.images.push_back(image);
        tinygltf::Texture texture;
        texture.source = 0;
        model.textures.push_back(texture);
        eye.pbrMetallicRoughness.baseColorTexture.index = 0;
    }
    model.materials = {skinMaterial, eye};
    return model;
}

// The model as a .glb (binary) or .gltf document with its buffer embedded.
inline std::vector<std::uint8_t> Write(const tinygltf::Model& model, bool binary) {
    tinygltf::TinyGLTF writer;
    std::ostringstream out;
    writer.WriteGltfSceneToStream(&model, out, false, binary);
    // A string keeps zero bytes, so the binary form passes through whole.
    const std::string text = out.str();
    return {text.begin(), text.end()};
}

}  // namespace GltfTest
