/*
 * Converts a Scene into a binary glTF file. Writer packs vertex, index and matrix data into one
 * shared buffer and hands back the accessor numbers by which meshes and the skin refer to it.
 * WriteGlb copies materials, meshes and nodes in their source order, so the indices the scene
 * already holds stay valid in the file. A failed write ends in an exception.
 */
#include "pet_content/gltf_export.h"

#include <tiny_gltf.h>

#include <cstring>
#include <stdexcept>

namespace PetContent {

namespace {

// Keeps a reference to the model, which must outlive it. The constructor adds the buffer and View
// writes to buffer 0, so use one Writer per model and create it before any other buffer is added.
class Writer {
  public:
    explicit Writer(tinygltf::Model& model) : _model(model) { _model.buffers.emplace_back(); }

    // Pads with zeros to a multiple of 4 first, because glTF wants accessor data aligned to its
    // component size: a buffer of 6 bytes grows to 8, and the view starts there. The values are
    // copied as they lie in memory, so T must be a plain number type matching the accessor's
    // component type.
    template <class T>
    int View(const std::vector<T>& values, int target) {
        auto& data = _model.buffers[0].data;
        while (data.size() % 4 != 0) data.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = data.size();
        view.byteLength = values.size() * sizeof(T);
        view.target = target;
        const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
        data.insert(data.end(), bytes, bytes + view.byteLength);
        _model.bufferViews.push_back(view);
        return static_cast<int>(_model.bufferViews.size()) - 1;
    }

    // count is in whole elements, not numbers: 30 floats seen as VEC3 are 10. Empty min and max
    // leave the bounds out.
    int Accessor(int view, int componentType, int type, std::size_t count, std::vector<double> min = {},
                 std::vector<double> max = {}) {
        tinygltf::Accessor accessor;
        accessor.bufferView = view;
        accessor.componentType = componentType;
        accessor.type = type;
        accessor.count = count;
        accessor.minValues = std::move(min);
        accessor.maxValues = std::move(max);
        _model.accessors.push_back(accessor);
        return static_cast<int>(_model.accessors.size()) - 1;
    }

    // Ask for bounds with positions, where glTF requires them, in morph targets too. They are
    // taken from the same floats that are stored, so they match the data exactly.
    int Vec3(const std::vector<Vector3>& values, bool bounds) {
        std::vector<float> flat;
        std::vector<double> min(3, 0), max(3, 0);
        for (std::size_t i = 0; i < values.size(); ++i)
            for (int k = 0; k < 3; ++k) {
                const float c = values[i][k];
                flat.push_back(c);
                // The first vector seeds the bounds; otherwise the starting 0 would stay as the
                // minimum of values such as 2 and 5. An empty list keeps 0 for both.
                if (i == 0 || c < min[k]) min[k] = c;
                if (i == 0 || c > max[k]) max[k] = c;
            }
        const int view = View(flat, TINYGLTF_TARGET_ARRAY_BUFFER);
        return bounds ? Accessor(view, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, values.size(), min,
                                 max)
                      : Accessor(view, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, values.size());
    }

    // The attribute arrays must be equally long, since glTF matches them up by vertex number.
    tinygltf::Primitive Primitive(const ScenePrimitive& part) {
        const Geometry& g = part.geometry;
        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.material = part.material;
        primitive.attributes["POSITION"] = Vec3(g.positions, true);
        primitive.attributes["NORMAL"] = Vec3(g.normals, false);
        std::vector<float> tangents, uvs;
        for (const auto& t : g.tangents) tangents.insert(tangents.end(), {t.x, t.y, t.z, t.w});
        // glTF puts v = 0 at the top of the image, so v is turned over: 0.25 becomes 0.75.
        for (const auto& uv : g.uvs) uvs.insert(uvs.end(), {uv.x, 1 - uv.y});
        primitive.attributes["TANGENT"] =
            Accessor(View(tangents, TINYGLTF_TARGET_ARRAY_BUFFER), TINYGLTF_COMPONENT_TYPE_FLOAT,
                     TINYGLTF_TYPE_VEC4, g.tangents.size());
        primitive.attributes["TEXCOORD_0"] =
            Accessor(View(uvs, TINYGLTF_TARGET_ARRAY_BUFFER), TINYGLTF_COMPONENT_TYPE_FLOAT,
                     TINYGLTF_TYPE_VEC2, g.uvs.size());
        // Parts without joints get neither attribute. Otherwise weights needs an entry for each
        // joints entry, as both are read with the same index.
        if (!g.joints.empty()) {
            std::vector<std::uint16_t> joints;
            std::vector<float> weights;
            for (std::size_t i = 0; i < g.joints.size(); ++i)
                for (int k = 0; k < 4; ++k) {
                    // glTF reads these as places in the skin's joint list, not as node numbers,
                    // and 16 bits limit them to 65535.
                    joints.push_back(static_cast<std::uint16_t>(g.joints[i][k]));
                    weights.push_back(g.weights[i][k]);
                }
            primitive.attributes["JOINTS_0"] =
                Accessor(View(joints, TINYGLTF_TARGET_ARRAY_BUFFER), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                         TINYGLTF_TYPE_VEC4, g.joints.size());
            primitive.attributes["WEIGHTS_0"] =
                Accessor(View(weights, TINYGLTF_TARGET_ARRAY_BUFFER), TINYGLTF_COMPONENT_TYPE_FLOAT,
                         TINYGLTF_TYPE_VEC4, g.weights.size());
        }
        // glTF adds targets to the base mesh, so the morph arrays must hold offsets, one per
        // vertex. Their order here is the one that the names and weights in WriteGlb follow.
        for (const auto& morph : g.morphs)
            primitive.targets.push_back(
                {{"POSITION", Vec3(morph.positions, true)}, {"NORMAL", Vec3(morph.normals, false)}});
        // Copied to unsigned 32-bit values so that the stored bytes agree with the component type
        // declared below.
        std::vector<std::uint32_t> indices(g.indices.begin(), g.indices.end());
        primitive.indices =
            Accessor(View(indices, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                     TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, indices.size());
        return primitive;
    }

    int InverseBindMatrices(const Scene& scene) {
        // Joints are only translated, so each inverse bind matrix undoes the joint's place in the model.
        std::vector<float> matrices;
        // Follows the order of scene.joints, because glTF pairs each matrix with the joint at the
        // same place in the skin.
        for (int joint : scene.joints) {
            Vector3 place = Vector3::Zero();
            // Climbs to the root, including ancestors that are not joints. A joint at y = 0.5
            // under a root at y = 1 has place.y = 1.5, so its matrix moves by -1.5. A bind-pose
            // rotation or scale along the way would not be undone.
            for (int n = joint; n >= 0; n = scene.nodes[n].parent) place += scene.nodes[n].translation;
            // glTF matrices are column by column, which puts the translation in the last four
            // numbers.
            const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -place.x, -place.y, -place.z, 1};
            matrices.insert(matrices.end(), std::begin(m), std::end(m));
        }
        // Target 0 means none, as matrices are neither vertex nor index data.
        return Accessor(View(matrices, 0), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4,
                        scene.joints.size());
    }

  private:
    tinygltf::Model& _model;
};

tinygltf::Value Rgba(const Engine::Color& c) {
    return tinygltf::Value(tinygltf::Value::Array{
        tinygltf::Value(static_cast<double>(c.r)), tinygltf::Value(static_cast<double>(c.g)),
        tinygltf::Value(static_cast<double>(c.b)), tinygltf::Value(static_cast<double>(c.a))});
}

// The base colour serves ordinary glTF readers. The shader name and the named colours and floats
// have no place in core glTF, so they travel in extras, where an empty group is left out.
tinygltf::Material Material(const SceneMaterial& source) {
    tinygltf::Material material;
    material.name = source.name;
    material.pbrMetallicRoughness.baseColorFactor = {source.color.r, source.color.g, source.color.b,
                                                     source.color.a};
    material.pbrMetallicRoughness.metallicFactor = 0;
    material.pbrMetallicRoughness.roughnessFactor = 0.8;
    tinygltf::Value::Object colors, floats;
    for (const auto& [name, color] : source.colors) colors[name] = Rgba(color);
    for (const auto& [name, value] : source.floats)
        floats[name] = tinygltf::Value(static_cast<double>(value));
    tinygltf::Value::Object extras{{"shader", tinygltf::Value(source.shader)}};
    if (!colors.empty()) extras["colors"] = tinygltf::Value(std::move(colors));
    if (!floats.empty()) extras["floats"] = tinygltf::Value(std::move(floats));
    material.extras = tinygltf::Value(std::move(extras));
    return material;
}

}  // namespace

void WriteGlb(const Scene& scene, const std::filesystem::path& file) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "Mooble pet content";
    Writer writer(model);
    for (const auto& material : scene.materials) model.materials.push_back(Material(material));
    for (const auto& source : scene.meshes) {
        tinygltf::Mesh mesh;
        mesh.name = source.name;
        for (const auto& part : source.primitives) mesh.primitives.push_back(writer.Primitive(part));
        // Names and weights come from the first part alone, so the other parts of a mesh need the
        // same morphs in the same order, as glTF also demands. Zero weights start the mesh in its
        // base shape.
        if (!source.primitives.empty() && !source.primitives[0].geometry.morphs.empty()) {
            tinygltf::Value::Array names;
            for (const auto& morph : source.primitives[0].geometry.morphs) {
                names.emplace_back(morph.name);
                mesh.weights.push_back(0);
            }
            mesh.extras =
                tinygltf::Value(tinygltf::Value::Object{{"targetNames", tinygltf::Value(std::move(names))}});
        }
        model.meshes.push_back(std::move(mesh));
    }
    if (!scene.joints.empty()) {
        tinygltf::Skin skin;
        skin.name = "Skeleton";
        skin.joints = scene.joints;
        // The first joint is declared the skeleton's root, so it should be an ancestor of all the
        // others.
        skin.skeleton = scene.joints.front();
        skin.inverseBindMatrices = writer.InverseBindMatrices(scene);
        model.skins.push_back(skin);
    }
    tinygltf::Scene root;
    for (std::size_t i = 0; i < scene.nodes.size(); ++i) {
        const auto& source = scene.nodes[i];
        tinygltf::Node node;
        node.name = source.name;
        node.mesh = source.mesh;
        // At most one skin is written, hence 0; a skinned node therefore needs scene.joints to be
        // filled.
        if (source.skinned) node.skin = 0;
        // Translation, rotation and scale are written just where they differ from glTF's defaults,
        // which readers fill in themselves.
        if (source.translation.SqrMagnitude() > 0)
            node.translation = {source.translation.x, source.translation.y, source.translation.z};
        const auto& q = source.rotation;
        if (!(q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1)) node.rotation = {q.x, q.y, q.z, q.w};
        if (!(source.scale.x == 1 && source.scale.y == 1 && source.scale.z == 1))
            node.scale = {source.scale.x, source.scale.y, source.scale.z};
        if (!source.extras.empty()) {
            tinygltf::Value::Object extras;
            for (const auto& [name, value] : source.extras)
                extras[name] = tinygltf::Value(static_cast<double>(value));
            node.extras = tinygltf::Value(std::move(extras));
        }
        model.nodes.push_back(node);
        // A parent must come before its children in scene.nodes, because its entry in model.nodes
        // has to exist by now. A negative parent marks a root.
        if (source.parent < 0)
            root.nodes.push_back(static_cast<int>(i));
        else
            model.nodes[source.parent].children.push_back(static_cast<int>(i));
    }
    root.name = "Scene";
    model.scenes.push_back(root);
    model.defaultScene = 0;
    tinygltf::TinyGLTF gltf;
    // The flags embed images and buffers, turn pretty printing off and choose the binary form. The
    // library reports failure by returning false, which becomes an exception here.
    if (!gltf.WriteGltfSceneToFile(&model, file.string(), true, true, false, true))
        throw std::runtime_error("cannot write " + file.string());
}

}  // namespace PetContent
