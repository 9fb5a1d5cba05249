// glTF files into Engine::Model (conventions in engine/assets/model.h).
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "assets/gltf_accessor.h"
#include "engine/assets/asset_source.h"
#include "engine/assets/model.h"
#include "engine/exceptions.h"
#include "engine/rendering/png.h"
#include "engine/rendering/texture_2d.h"

namespace Engine::Gltf {

using namespace Detail;

namespace {

// Used by a material that names no shader in its extras, and by primitives that have no material.
constexpr const char* kDefaultShader = "Mooble/Lit";

// What tinygltf is allowed to touch: files inside one folder, and image bytes kept undecoded for
// the PNG reader.
struct Access {
    // When empty, no path counts as inside, so a model parsed without a folder cannot pull in
    // other files.
    std::filesystem::path folder;
    // Encoded image bytes by image index: KeepImage fills this while tinygltf reads, and
    // TextureFor uses it during the conversion.
    std::map<int, std::vector<std::uint8_t>> images;

    // Resolves links and ".." on both sides before comparing. For the folder /m/cat the path
    // /m/cat/../dog.bin becomes /m/dog.bin, whose relative form starts with ".." and is refused. A
    // path that cannot be resolved counts as outside.
    bool Inside(const std::string& path) const {
        if (folder.empty()) return false;
        std::error_code error;
        const auto base = std::filesystem::weakly_canonical(folder, error);
        if (error) return false;
        const auto full = std::filesystem::weakly_canonical(path, error);
        if (error) return false;
        const auto relative = full.lexically_relative(base);
        // The relative path is empty when none exists between the two, as with different drives.
        return !relative.empty() && *relative.begin() != "..";
    }
};

// The bytes belong to tinygltf, so they are copied. A negative size would make an invalid range
// for assign and is refused first.
bool KeepImage(tinygltf::Image*, const int index, std::string*, std::string*, int, int,
               const unsigned char* bytes, int size, void* user) {
    if (size < 0 || index < 0) return false;
    static_cast<Access*>(user)->images[index].assign(bytes, bytes + size);
    return true;
}

// A file outside the folder is reported as not there.
bool FileExists(const std::string& path, void* user) {
    std::error_code error;
    return static_cast<Access*>(user)->Inside(path) && std::filesystem::is_regular_file(path, error);
}

// No shell-style expansion of names written in a file.
std::string SamePath(const std::string& path, void*) {
    return path;
}

// Repeats the folder check, so the limit does not depend on FileExists having been asked first.
// ReadFile brings its size limit along, and its exceptions become the error text and false result
// that tinygltf expects.
bool ReadWhole(std::vector<unsigned char>* out, std::string* error, const std::string& path, void* user) {
    if (!static_cast<Access*>(user)->Inside(path)) {
        *error = "'" + path + "' is outside the model's folder";
        return false;
    }
    try {
        const std::string bytes = FileAssetSource::ReadFile(path);
        out->assign(bytes.begin(), bytes.end());
        return true;
    } catch (const System::Exception& e) {
        *error = e.what();
        return false;
    }
}

bool NoWrites(std::string* error, const std::string&, const std::vector<unsigned char>&, void*) {
    *error = "writing is not allowed";
    return false;
}

// Flips x, which changes the handedness of the coordinates: (1, 2, 3) becomes (-1, 2, 3).
// Positions, normals and morph deltas all go through this; treating one differently would pull
// them apart.
Vector3 Mirror(Vector3 v) {
    return {-v.x, v.y, v.z};
}

// The scale by -1 is its own inverse, so the result does to mirrored points what m did to the
// original ones. Products stay consistent as well, so a chain of mirrored parents and children
// ends up at the mirrored place.
Matrix4x4 Mirror(const Matrix4x4& m) {
    const auto s = Matrix4x4::Scale({-1, 1, 1});
    return s * m * s;
}

// glTF lists a matrix column by column; the numbers go over by flat index without transposing.
Matrix4x4 MatrixAt(const std::vector<float>& values, std::size_t first) {
    Matrix4x4 m;
    for (int i = 0; i < 16; ++i) m[i] = values[first + static_cast<std::size_t>(i)];
    return m;
}

// Here i counts vectors, not floats: i = 2 reads floats 6, 7 and 8.
Vector3 Three(const std::vector<float>& v, std::size_t i) {
    return {v[i * 3], v[i * 3 + 1], v[i * 3 + 2]};
}

// Returns -1 when the attribute is absent, so callers test for a negative accessor.
int Attribute(const std::map<std::string, int>& attributes, const char* name) {
    auto it = attributes.find(name);
    return it == attributes.end() ? -1 : it->second;
}

// True for an empty list, so optional numbers that the file leaves out pass.
bool Finite(const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Has to run before an index from the file is cast and used as a subscript.
template <class T>
void CheckIndex(int index, const std::vector<T>& items, const std::string& what, const char* kind) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        Fail(what + " names " + kind + " " + std::to_string(index) + ", which does not exist");
}

// Converts one parsed document into one Model. It holds the document and the Access by reference,
// so both must outlive it. Nodes are read first, then skins, then meshes, because the later steps
// use indices and the reachable set that ReadNodes has checked and filled. The maps at the end let
// nodes and primitives share converted meshes, materials and textures.
class Converter {
  public:
    Converter(const tinygltf::Model& source, std::string file, Access& access)
        : _source(source), _file(std::move(file)), _access(access) {}

    std::shared_ptr<Model> Convert() {
        auto model = std::make_shared<Model>();
        // The file name without folder and extension: "pets/cat.glb" gives "cat".
        model->name = std::filesystem::path(_file).stem().string();
        ReadNodes(*model);
        // Skins are added in file order, so the skin number copied into each node fits this list
        // unchanged.
        for (std::size_t i = 0; i < _source.skins.size(); ++i)
            model->skins.push_back(ReadSkin(static_cast<int>(i)));
        for (std::size_t i = 0; i < _source.nodes.size(); ++i) {
            auto& node = model->nodes[i];
            const auto& from = _source.nodes[i];
            // ReadNodes has refused numbers below -1, so a negative one means that the node has no
            // mesh.
            if (from.mesh < 0) continue;
            const std::string what = "node " + std::to_string(i);
            // A joint outside the scene would leave a visible mesh with a bone that is never
            // placed. Nodes that are not in the scene themselves are not held to this.
            if (from.skin >= 0 && _reachable.contains(static_cast<int>(i)))
                for (int joint : model->skins[static_cast<std::size_t>(from.skin)].joints)
                    if (!_reachable.contains(joint))
                        Fail(what + " is skinned to node " + std::to_string(joint) +
                             ", which is not in the scene");
            // This index counts the model's meshes, not the file's: a file mesh used with two
            // skins becomes two meshes.
            node.mesh = MeshFor(*model, from.mesh, from.skin);
            const auto& mesh = *model->meshes[static_cast<std::size_t>(node.mesh)];
            // Weights on the node take the place of the mesh's default ones.
            const auto& weights = from.weights.empty()
                                      ? _source.meshes[static_cast<std::size_t>(from.mesh)].weights
                                      : from.weights;
            if (!weights.empty() && static_cast<int>(weights.size()) != mesh.BlendShapeCount())
                Fail(what + " has " + std::to_string(weights.size()) + " morph weights for " +
                     std::to_string(mesh.BlendShapeCount()) + " targets");
            if (!Finite(weights)) Fail(what + " has a morph weight that is not finite");
            // The file's 0 to 1 becomes a percentage, 0.25 giving 25, to match the frame weight of
            // 100 that ReadMesh gives each blend shape.
            for (double w : weights) node.weights.push_back(static_cast<float>(w * 100));
        }
        return model;
    }

  private:
    // Fills the model's nodes in file order, then its roots and the reachable set. The parents
    // list, -1 for none, serves to refuse a second parent, to check the scene's roots and to find
    // roots when the file has no scene.
    void ReadNodes(Model& model) {
        std::vector<int> parents(_source.nodes.size(), -1);
        for (std::size_t i = 0; i < _source.nodes.size(); ++i) {
            const auto& from = _source.nodes[i];
            const std::string what = "node " + std::to_string(i);
            Model::Node node;
            node.name = from.name.empty() ? "Node" + std::to_string(i) : from.name;
            // A full matrix takes precedence over separate parts. It is split into position,
            // rotation and scale, which leave no place for shear.
            if (from.matrix.size() == 16) {
                if (!Finite(from.matrix)) Fail(what + " has a matrix that is not finite");
                std::vector<float> values(from.matrix.begin(), from.matrix.end());
                const Matrix4x4 m = Mirror(MatrixAt(values, 0));
                node.position = m.GetPosition();
                node.rotation = m.Rotation();
                node.scale = m.LossyScale();
            } else {
                if (!from.matrix.empty())
                    Fail(what + " has a matrix of " + std::to_string(from.matrix.size()) + " numbers");
                // Parts that the file leaves out are empty and pass, and the node keeps its
                // default values for them.
                if (!Finite(from.translation) || !Finite(from.rotation) || !Finite(from.scale))
                    Fail(what + " has a transform that is not finite");
                if (from.translation.size() == 3)
                    node.position = Mirror(Vector3(static_cast<float>(from.translation[0]),
                                                   static_cast<float>(from.translation[1]),
                                                   static_cast<float>(from.translation[2])));
                if (from.rotation.size() == 4) {
                    // Mirroring x reverses turns about y and z and leaves turns about x alone,
                    // hence the two signs. A quarter turn about y, (0, 0.707, 0, 0.707), becomes
                    // (0, -0.707, 0, 0.707).
                    Quaternion q(static_cast<float>(from.rotation[0]), -static_cast<float>(from.rotation[1]),
                                 -static_cast<float>(from.rotation[2]), static_cast<float>(from.rotation[3]));
                    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
                    // The next step divides by the length, so it must be clear of zero; (0, 0, 0,
                    // 2) then becomes (0, 0, 0, 1).
                    if (!(length > 1e-6f)) Fail(what + " has a zero rotation");
                    node.rotation = {q.x / length, q.y / length, q.z / length, q.w / length};
                }
                // Scale is not mirrored: flipping x before and after a scale along the axes
                // cancels out.
                if (from.scale.size() == 3)
                    node.scale = {static_cast<float>(from.scale[0]), static_cast<float>(from.scale[1]),
                                  static_cast<float>(from.scale[2])};
            }
            for (int child : from.children) {
                CheckIndex(child, _source.nodes, what, "child node");
                // Refuses a second parent and a node that lists itself, so the nodes can be
                // treated as trees.
                if (parents[static_cast<std::size_t>(child)] >= 0 || child == static_cast<int>(i))
                    Fail(what + " takes node " + std::to_string(child) + ", which already has a parent");
                parents[static_cast<std::size_t>(child)] = static_cast<int>(i);
            }
            node.children = from.children;
            if (from.mesh >= 0) CheckIndex(from.mesh, _source.meshes, what, "mesh");
            // -1 stands for no mesh; lower numbers are faults that the check above does not look
            // at.
            if (from.mesh < -1) Fail(what + " names mesh " + std::to_string(from.mesh));
            if (from.skin >= 0) CheckIndex(from.skin, _source.skins, what, "skin");
            // The mesh number is left for Convert, since it depends on the skin as well.
            node.skin = from.skin;
            model.nodes.push_back(std::move(node));
        }
        // The default scene if the file names one, otherwise the first; -1 when there are no
        // scenes, and then every node without a parent becomes a root.
        int scene = _source.defaultScene >= 0 ? _source.defaultScene : (_source.scenes.empty() ? -1 : 0);
        if (scene >= 0) {
            CheckIndex(scene, _source.scenes, "the model", "scene");
            for (int root : _source.scenes[static_cast<std::size_t>(scene)].nodes) {
                CheckIndex(root, _source.nodes, "the scene", "node");
                // Such a node would otherwise be placed twice, once as a root and once under its
                // parent.
                if (parents[static_cast<std::size_t>(root)] >= 0)
                    Fail("the scene's node " + std::to_string(root) + " is also a child of another node");
                model.roots.push_back(root);
            }
        } else {
            for (std::size_t i = 0; i < parents.size(); ++i)
                if (parents[i] < 0) model.roots.push_back(static_cast<int>(i));
        }
        // Each node has at most one parent, so a node met twice means a loop back to a root.
        std::vector<int> open(model.roots.begin(), model.roots.end());
        // Walks down from the roots with a list of its own, so a deep hierarchy does not use up
        // the call stack.
        while (!open.empty()) {
            const int at = open.back();
            open.pop_back();
            // The insert fails for a node already met, which also happens when a scene lists the
            // same root twice. After the walk the set holds the nodes under the roots, which
            // Convert consults for joints.
            if (!_reachable.insert(at).second) Fail("node " + std::to_string(at) + " is its own ancestor");
            for (int child : model.nodes[static_cast<std::size_t>(at)].children) open.push_back(child);
        }
    }

    // Keeps the joints in file order, because the joint numbers stored per vertex and the bind
    // poses both count along this list.
    Model::Skin ReadSkin(int index) {
        const auto& from = _source.skins[static_cast<std::size_t>(index)];
        const std::string what = "skin " + std::to_string(index);
        if (from.joints.empty()) Fail(what + " has no joints");
        std::set<int> joints;
        for (int joint : from.joints) {
            CheckIndex(joint, _source.nodes, what, "joint node");
            if (!joints.insert(joint).second) Fail(what + " names node " + std::to_string(joint) + " twice");
        }
        Model::Skin skin{from.joints, -1};
        if (from.skeleton >= 0) {
            CheckIndex(from.skeleton, _source.nodes, what, "skeleton node");
            skin.rootBone = from.skeleton;
        } else {
            // The topmost joint: the first whose parent is no joint.
            std::vector<int> parent(_source.nodes.size(), -1);
            for (std::size_t i = 0; i < _source.nodes.size(); ++i)
                for (int child : _source.nodes[i].children)
                    parent[static_cast<std::size_t>(child)] = static_cast<int>(i);
            // A node without a parent has -1 here, which is no joint, so it qualifies. With joints
            // 5 and 4, where 4 is the parent of 5, node 5 is passed over and 4 becomes the root
            // bone.
            for (int joint : from.joints)
                if (!joints.contains(parent[static_cast<std::size_t>(joint)])) {
                    skin.rootBone = joint;
                    break;
                }
        }
        return skin;
    }

    // One matrix per joint, in joint order. They are mirrored like the nodes; otherwise skinning
    // would mix two coordinate systems.
    std::vector<Matrix4x4> BindPoses(int skinIndex) {
        const auto& skin = _source.skins[static_cast<std::size_t>(skinIndex)];
        const std::string what = "skin " + std::to_string(skinIndex) + " inverse bind matrices";
        // In glTF, leaving the matrices out means that each of them is the identity.
        if (skin.inverseBindMatrices < 0)
            return std::vector<Matrix4x4>(skin.joints.size(), Matrix4x4::Identity());
        const auto values = ReadFloats(_source, skin.inverseBindMatrices, {16}, 16, what);
        if (values.size() != skin.joints.size() * 16)
            Fail(what + " hold " + std::to_string(values.size() / 16) + " matrices for " +
                 std::to_string(skin.joints.size()) + " joints");
        std::vector<Matrix4x4> poses;
        for (std::size_t i = 0; i < skin.joints.size(); ++i)
            poses.push_back(Mirror(MatrixAt(values, i * 16)));
        return poses;
    }

    // The key includes the skin because bind poses are stored on the mesh: mesh 3 used with skin 0
    // and again without a skin is read twice and gives two entries. Callers have checked both
    // indices.
    int MeshFor(Model& model, int meshIndex, int skinIndex) {
        const auto key = std::pair{meshIndex, skinIndex};
        if (auto it = _meshes.find(key); it != _meshes.end()) return it->second;
        auto [mesh, maxJoint] = ReadMesh(meshIndex);
        if (skinIndex >= 0) {
            const auto joints = _source.skins[static_cast<std::size_t>(skinIndex)].joints.size();
            // ReadMesh knows no skin, so the range is checked here: a largest joint of 31 needs at
            // least 32 joints. A mesh without bones reports -1 and passes.
            if (maxJoint >= static_cast<long>(joints))
                Fail("mesh " + std::to_string(meshIndex) + " uses joint " + std::to_string(maxJoint) +
                     " of skin " + std::to_string(skinIndex) + ", which has " + std::to_string(joints));
            mesh->SetBindposes(BindPoses(skinIndex));
        } else {
            // Drawn where its node is, not by bones: weights without bones would not fit.
            mesh->SetBoneWeights({});
        }
        std::vector<std::shared_ptr<Material>> materials;
        // One material per primitive, in the same order as the sub-meshes that ReadMesh creates.
        for (const auto& primitive : _source.meshes[static_cast<std::size_t>(meshIndex)].primitives)
            materials.push_back(MaterialFor(primitive.material));
        model.meshes.push_back(std::move(mesh));
        model.meshMaterials.push_back(std::move(materials));
        return _meshes[key] = static_cast<int>(model.meshes.size() - 1);
    }

    // Merges the primitives of a mesh: their vertices are appended to shared arrays, and each
    // primitive becomes a sub-mesh whose indices are shifted to match. Also returns the largest
    // joint number in use, or -1, for MeshFor to check against the skin.
    std::pair<std::shared_ptr<Mesh>, long> ReadMesh(int meshIndex) {
        const auto& from = _source.meshes[static_cast<std::size_t>(meshIndex)];
        const std::string meshWhat = "mesh " + std::to_string(meshIndex);
        if (from.primitives.empty()) Fail(meshWhat + " has no primitives");
        std::vector<Vector3> positions, normals;
        std::vector<Vector4> tangents;
        std::vector<Vector2> uv;
        std::vector<Color> colors;
        std::vector<BoneWeight> bones;
        std::vector<std::vector<int>> subMeshes;
        // A blend shape covers the whole mesh, so the first primitive sets the number of targets
        // and the others must agree.
        const std::size_t targetCount = from.primitives.front().targets.size();
        std::vector<std::vector<Vector3>> deltaPositions(targetCount), deltaNormals(targetCount),
            deltaTangents(targetCount);
        // Normals and tangents are used only when all primitives supply them. For texture
        // coordinates, colours and bones one primitive is enough, and the others get filler
        // values.
        bool allNormals = true, allTangents = true, anyUv = false, anyColor = false, anySkin = false;
        long maxJoint = -1;
        for (std::size_t p = 0; p < from.primitives.size(); ++p) {
            const auto& primitive = from.primitives[p];
            const std::string what = meshWhat + " primitive " + std::to_string(p);
            // A mode of -1 means that none was given, and glTF then takes triangles.
            if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
                Fail(what + " draws mode " + std::to_string(primitive.mode) + ", not triangles");
            if (primitive.material >= 0) CheckIndex(primitive.material, _source.materials, what, "material");
            const int positionAccessor = Attribute(primitive.attributes, "POSITION");
            if (positionAccessor < 0) Fail(what + " has no POSITION");
            const auto read = ReadFloats(_source, positionAccessor, {3}, 3, what + " POSITION");
            // The position in the shared arrays where this primitive begins. After a first
            // primitive of 100 vertices it is 100 for the second.
            const std::size_t n = read.size() / 3, first = positions.size();
            // ReadFloats limits one accessor; this limits the sum over the primitives, which also
            // keeps vertex numbers within an int.
            if (first + n > kMaxElements) Fail(meshWhat + " has too many vertices");
            for (std::size_t i = 0; i < n; ++i) positions.push_back(Mirror(Three(read, i)));
            // An empty result can only mean that the attribute is absent, because an accessor with
            // no elements is refused when it is read.
            auto perVertex = [&](const char* name, std::initializer_list<int> allowed, int components,
                                 float pad) {
                const int accessor = Attribute(primitive.attributes, name);
                if (accessor < 0) return std::vector<float>{};
                auto values = ReadFloats(_source, accessor, allowed, components, what + " " + name, pad);
                if (values.size() != n * static_cast<std::size_t>(components))
                    Fail(what + " " + name + " has " +
                         std::to_string(values.size() / static_cast<std::size_t>(components)) +
                         " elements for " + std::to_string(n) + " vertices");
                return values;
            };
            const auto n3 = perVertex("NORMAL", {3}, 3, 0);
            const auto t4 = perVertex("TANGENT", {4}, 4, 1);
            const auto uv2 = perVertex("TEXCOORD_0", {2}, 2, 0);
            // Colours without alpha are accepted and padded with 1, which makes them opaque.
            const auto c4 = perVertex("COLOR_0", {3, 4}, 4, 1);
            const auto w4 = perVertex("WEIGHTS_0", {4}, 4, 0);
            std::vector<std::uint32_t> j4;
            if (int accessor = Attribute(primitive.attributes, "JOINTS_0"); accessor >= 0) {
                j4 = ReadUnsigned(_source, accessor, 4, what + " JOINTS_0");
                if (j4.size() != n * 4) Fail(what + " JOINTS_0 does not have one element per vertex");
            }
            // The vertex loop reads both lists side by side once joints exist, so one without the
            // other must not get that far.
            if (j4.empty() != w4.empty()) Fail(what + " has JOINTS_0 or WEIGHTS_0 without the other");
            allNormals = allNormals && !n3.empty();
            allTangents = allTangents && !t4.empty();
            anyUv = anyUv || !uv2.empty();
            anyColor = anyColor || !c4.empty();
            anySkin = anySkin || !j4.empty();
            // Growing the arrays to first + n gives this primitive filler values for whatever it
            // lacks and keeps all of them as long as the positions.
            normals.resize(first + n, Vector3::Back());
            tangents.resize(first + n, Vector4(1, 0, 0, 1));
            uv.resize(first + n);
            colors.resize(first + n, Color(1, 1, 1, 1));
            // The filler ties a vertex fully to bone 0, so a primitive without weights in a
            // skinned mesh follows the first joint.
            bones.resize(first + n, BoneWeight{0, 0, 0, 0, 1, 0, 0, 0});
            for (std::size_t i = 0; i < n; ++i) {
                if (!n3.empty()) normals[first + i] = Mirror(Three(n3, i));
                // The sign in w is kept on purpose: mirroring x reverses the cross product of
                // normal and tangent, and flipping v in the next step reverses the bitangent once
                // more, so the two cancel. Any other size of w is reduced to 1 or -1.
                if (!t4.empty())
                    tangents[first + i] = {-t4[i * 4], t4[i * 4 + 1], t4[i * 4 + 2],
                                           t4[i * 4 + 3] < 0 ? -1.0f : 1.0f};
                // glTF counts v from the top of the image, so it is turned round: 0.25 becomes
                // 0.75.
                if (!uv2.empty()) uv[first + i] = {uv2[i * 2], 1 - uv2[i * 2 + 1]};
                if (!c4.empty()) colors[first + i] = {c4[i * 4], c4[i * 4 + 1], c4[i * 4 + 2], c4[i * 4 + 3]};
                if (!j4.empty()) {
                    const std::uint32_t* j = &j4[i * 4];
                    const float* w = &w4[i * 4];
                    if (w[0] < 0 || w[1] < 0 || w[2] < 0 || w[3] < 0 || w[0] + w[1] + w[2] + w[3] <= 0)
                        Fail(what + " vertex " + std::to_string(i) + " has no bone weight or a negative one");
                    // A joint without weight does not move the vertex; it is bone 0 so that it fits any skin.
                    int joint[4];
                    // With joints (4, 9, 200, 0) and weights (0.7, 0.3, 0, 0) the vertex stores
                    // bones 4, 9, 0, 0 and the largest joint is 9; the unused 200 does not count.
                    for (int k = 0; k < 4; ++k) {
                        // The bound also keeps the casts from a 32-bit unsigned number to int and
                        // long in range.
                        if (w[k] > 0 && j[k] > 0xffff)
                            Fail(what + " vertex " + std::to_string(i) + " names a joint beyond any skin");
                        joint[k] = w[k] > 0 ? static_cast<int>(j[k]) : 0;
                        maxJoint = std::max(maxJoint, static_cast<long>(joint[k]));
                    }
                    bones[first + i] = {joint[0], joint[1], joint[2], joint[3], w[0], w[1], w[2], w[3]};
                }
            }
            // Triangles.
            std::vector<int> triangles;
            if (primitive.indices >= 0) {
                const auto indices = ReadUnsigned(_source, primitive.indices, 1, what + " indices");
                if (indices.size() % 3 != 0)
                    Fail(what + " has " + std::to_string(indices.size()) + " indices, not triangles");
                for (std::uint32_t index : indices) {
                    // The file's indices count within the primitive, so they are compared with its
                    // own n before being shifted: index 5 of a primitive that starts at 100
                    // becomes 105.
                    if (index >= n)
                        Fail(what + " index " + std::to_string(index) + " is not below its " +
                             std::to_string(n) + " vertices");
                    triangles.push_back(static_cast<int>(first + index));
                }
            } else {
                // Without indices the vertices form triangles in the order they are stored, three
                // at a time.
                if (n % 3 != 0)
                    Fail(what + " has " + std::to_string(n) + " vertices and no indices, not triangles");
                for (std::size_t i = 0; i < n; ++i) triangles.push_back(static_cast<int>(first + i));
            }
            // Added once per primitive, so sub-mesh numbers equal primitive numbers and fit the
            // material list.
            subMeshes.push_back(std::move(triangles));
            // Morph targets.
            if (primitive.targets.size() != targetCount)
                Fail(what + " has " + std::to_string(primitive.targets.size()) +
                     " morph targets, the first primitive " + std::to_string(targetCount));
            for (std::size_t t = 0; t < targetCount; ++t) {
                const auto& target = primitive.targets[t];
                // Sizes the list to first + n even when the target lacks the attribute, so that
                // the deltas of later primitives still line up with their vertices.
                auto delta = [&](const char* name, std::vector<std::vector<Vector3>>& into) {
                    const int accessor = Attribute(target, name);
                    into[t].resize(first + n);
                    if (accessor < 0) return;
                    const std::string w = what + " target " + std::to_string(t) + " " + name;
                    const auto values = ReadFloats(_source, accessor, {3}, 3, w);
                    if (values.size() != n * 3) Fail(w + " does not have one element per vertex");
                    // Deltas can be mirrored like positions because the mirrored sum equals the
                    // sum of the mirrored parts.
                    for (std::size_t i = 0; i < n; ++i) into[t][first + i] = Mirror(Three(values, i));
                };
                delta("POSITION", deltaPositions);
                delta("NORMAL", deltaNormals);
                delta("TANGENT", deltaTangents);
            }
        }
        auto mesh = std::make_shared<Mesh>();
        mesh->SetName(from.name.empty() ? "Mesh" + std::to_string(meshIndex) : from.name);
        // Vertices go in first, then the number of sub-meshes, then the triangles, since each step
        // refers to what was set before it.
        mesh->SetVertices(std::move(positions));
        mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
        for (std::size_t s = 0; s < subMeshes.size(); ++s)
            mesh->SetTriangles(std::move(subMeshes[s]), static_cast<int>(s));
        // One primitive without normals is enough to have them recalculated for the whole mesh,
        // because the filler values are not real normals.
        if (allNormals)
            mesh->SetNormals(std::move(normals));
        else
            mesh->RecalculateNormals();
        if (allTangents) mesh->SetTangents(std::move(tangents));
        if (anyUv) mesh->SetUv(std::move(uv));
        if (anyColor) mesh->SetColors(std::move(colors));
        if (anySkin) mesh->SetBoneWeights(std::move(bones));
        std::set<std::string> names;
        for (std::size_t t = 0; t < targetCount; ++t) {
            // Names come from the "targetNames" list in the mesh's extras; a target beyond its
            // end, or with an entry that is not a text, keeps the numbered name.
            std::string name = "Target" + std::to_string(t);
            if (from.extras.Has("targetNames")) {
                const auto& list = from.extras.Get("targetNames");
                if (list.IsArray() && t < list.ArrayLen() && list.Get(static_cast<int>(t)).IsString())
                    name = list.Get(static_cast<int>(t)).Get<std::string>();
            }
            // A numbered name can clash too: with two targets and a list holding just "Target1",
            // the second target falls back to "Target1" and the mesh is refused.
            if (name.empty() || !names.insert(name).second)
                Fail(meshWhat + " has two morph targets named '" + name + "' or one without a name");
            // When all deltas are zero, an empty list is passed on, so the shape carries no table
            // of zeros for normals or tangents.
            auto empty = [](const std::vector<Vector3>& d) {
                return std::all_of(d.begin(), d.end(),
                                   [](Vector3 v) { return v.x == 0 && v.y == 0 && v.z == 0; });
            };
            // The single frame stands at 100, so a weight of 100 applies the deltas in full.
            mesh->AddBlendShapeFrame(
                name, 100, std::move(deltaPositions[t]),
                empty(deltaNormals[t]) ? std::vector<Vector3>{} : std::move(deltaNormals[t]),
                empty(deltaTangents[t]) ? std::vector<Vector3>{} : std::move(deltaTangents[t]));
        }
        return {std::move(mesh), maxJoint};
    }

    // The index -1 is cached as well, so primitives without a material share one default material.
    std::shared_ptr<Material> MaterialFor(int index) {
        if (auto it = _materials.find(index); it != _materials.end()) return it->second;
        std::string shaderName = kDefaultShader;
        if (index >= 0) {
            const auto& extras = _source.materials[static_cast<std::size_t>(index)].extras;
            if (extras.Has("shader") && extras.Get("shader").IsString() &&
                !extras.Get("shader").Get<std::string>().empty())
                shaderName = extras.Get("shader").Get<std::string>();
        }
        auto shader = Shader::Find(shaderName);
        // A shader name that is not known yet does not fail the load; a shader is created under
        // that name.
        if (!shader) shader = Shader::Create(shaderName);
        auto material = std::make_shared<Material>(shader);
        if (index < 0) {
            material->SetName("Default");
            return _materials[index] = material;
        }
        const auto& from = _source.materials[static_cast<std::size_t>(index)];
        const std::string what = "material " + std::to_string(index);
        material->SetName(from.name.empty() ? "Material" + std::to_string(index) : from.name);
        const auto& factor = from.pbrMetallicRoughness.baseColorFactor;
        // Four finite numbers are used and an empty list leaves the colour alone; anything else is
        // refused.
        if (factor.size() == 4 && Finite(factor))
            material->SetColor(Color(static_cast<float>(factor[0]), static_cast<float>(factor[1]),
                                     static_cast<float>(factor[2]), static_cast<float>(factor[3])));
        else if (!factor.empty())
            Fail(what + " has a base colour that is not four finite numbers");
        // A glTF texture only points to an image. If it has none, its source is -1, which the
        // check in TextureFor refuses.
        if (const int texture = from.pbrMetallicRoughness.baseColorTexture.index; texture >= 0) {
            CheckIndex(texture, _source.textures, what, "texture");
            material->SetMainTexture(
                TextureFor(_source.textures[static_cast<std::size_t>(texture)].source, what));
        }
        if (from.doubleSided) material->SetFloat("_Cull", 0);
        // The other alpha modes leave the render queue as the material has it.
        if (from.alphaMode == "BLEND") material->SetRenderQueue(RenderQueue::Transparent);
        return _materials[index] = material;
    }

    // Cached by image and not by texture, so two glTF textures on the same image share one
    // Texture2D.
    std::shared_ptr<Texture2D> TextureFor(int image, const std::string& what) {
        CheckIndex(image, _source.images, what + "'s texture", "image");
        if (auto it = _textures.find(image); it != _textures.end()) return it->second;
        // The bytes are there only if KeepImage was called for this image while the file was read.
        auto bytes = _access.images.find(image);
        if (bytes == _access.images.end()) Fail("image " + std::to_string(image) + " has no data");
        PixelBuffer pixels;
        // Decoding errors of any engine type become a format error that names the image, in line
        // with the other faults in the file.
        try {
            pixels = Png::Decode(bytes->second);
        } catch (const System::Exception& e) {
            Fail("image " + std::to_string(image) + " is not a PNG image: " + e.what());
        }
        auto texture = std::make_shared<Texture2D>(pixels.Width(), pixels.Height());
        const auto& name = _source.images[static_cast<std::size_t>(image)].name;
        texture->SetName(name.empty() ? "Image" + std::to_string(image) : name);
        texture->SetPixels32(pixels.Data());
        texture->Apply();
        return _textures[image] = texture;
    }

    const tinygltf::Model& _source;
    std::string _file;
    Access& _access;
    // Filled by ReadNodes, so it must not be consulted before that has run.
    std::set<int> _reachable;
    // Maps a file mesh and its skin, -1 for none, to an index in the model's list of meshes.
    std::map<std::pair<int, int>, int> _meshes;
    std::map<int, std::shared_ptr<Material>> _materials;
    std::map<int, std::shared_ptr<Texture2D>> _textures;
};

}  // namespace

// Works in two stages: tinygltf reads the bytes into its own document, then a Converter checks and
// converts it. Faults found in either stage are reported as a FormatException that begins with the
// model's name.
std::shared_ptr<const Model> Parse(std::span<const std::uint8_t> bytes, const std::string& name,
                                   const std::filesystem::path& folder) {
    const std::string prefix = "The model '" + name + "' ";
    if (bytes.size() > FileAssetSource::kMaxFileBytes)
        throw System::FormatException(prefix + "is too large.");
    // Must live until the conversion is over: tinygltf's callbacks write into it through a
    // pointer, and the Converter takes the image bytes from it.
    Access access{folder, {}};
    tinygltf::TinyGLTF reader;
    reader.SetImageLoader(KeepImage, &access);
    reader.SetFsCallbacks({FileExists, SamePath, ReadWhole, NoWrites, &access});
    tinygltf::Model source;
    std::string error, warning;
    // Binary glTF begins with the four letters "glTF"; other input is tried as JSON. The length is
    // tested first so that the comparison stays within the bytes.
    const bool binary = bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "glTF");
    const std::string base = folder.empty() ? std::string() : folder.string();
    // Stays false when the reader throws, so a thrown error and a reported one end in the same
    // test below.
    bool read = false;
    try {
        read = binary ? reader.LoadBinaryFromMemory(&source, &error, &warning, bytes.data(),
                                                    static_cast<unsigned>(bytes.size()), base)
                      : reader.LoadASCIIFromString(&source, &error, &warning,
                                                   reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<unsigned>(bytes.size()), base);
    } catch (const std::exception& e) {
        // The JSON reader under tinygltf may throw on what it cannot take.
        error = e.what();
    }
    if (!read) {
        while (!error.empty() && (error.back() == '\n' || error.back() == '\r')) error.pop_back();
        throw System::FormatException(prefix + "cannot be read: " + (error.empty() ? "not glTF" : error) +
                                      ".");
    }
    // Messages from Fail have no full stop, so the first handler adds one; an ArgumentException
    // keeps its text as it is.
    try {
        return Converter(source, name, access).Convert();
    } catch (const System::FormatException& e) {
        throw System::FormatException(prefix + "is not sound: " + e.what() + ".");
    } catch (const System::ArgumentException& e) {
        throw System::FormatException(prefix + "is not sound: " + e.what());
    }
}

// A file that is missing or too large comes out as a FormatException as well, so callers deal with
// one type for a file they cannot use.
std::shared_ptr<const Model> Load(const std::filesystem::path& file) {
    std::string bytes;
    try {
        bytes = FileAssetSource::ReadFile(file);
    } catch (const System::Exception& e) {
        throw System::FormatException(std::string("The model '") + file.string() +
                                      "' cannot be read: " + e.what());
    }
    // A bare file name has an empty parent, and an empty folder would make Access refuse all side
    // files, so the current folder is put in its place.
    return Parse({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, file.string(),
                 file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path());
}

// The builder holds a shared pointer, so the model lives as long as the template needs it, and
// repeated builds start from the same parsed model.
Template AsTemplate(std::string address, std::shared_ptr<const Model> model) {
    return Template(std::move(address), [model] { return model->Build(); });
}

}  // namespace Engine::Gltf
