#pragma once
// Triangle meshes as data: per-vertex positions, normals, tangents, texture coordinates, colours
// and bone weights, triangles in one or more sub-meshes, blend shapes and bind poses. Every change
// bumps Version(), which the renderer compares to know when to upload the mesh again.
//
// Normals, tangents, UVs, colours and bone weights are optional (absent: (0, 0, -1), (1, 0, 0, 1),
// (0, 0), white and no skinning); when given they must have one entry per vertex. Setting fewer or
// more vertices later leaves them as they are: the renderer then draws with the defaults instead,
// and a skinned renderer refuses blend shapes or bone weights that no longer fit.
//
// A triangle's front is the side from which its corners run counter-clockwise; back faces are
// culled unless the material's "_Cull" says otherwise.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/objects/object.h"

namespace Engine {

// Up to four bones moving one vertex, with their shares (which skinning scales to sum to 1).
struct BoneWeight {
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
    float weight0 = 0, weight1 = 0, weight2 = 0, weight3 = 0;
};

// One key of a blend shape: the offsets of every vertex at `weight`. Normal and tangent offsets
// are empty when the shape leaves them.
struct BlendShapeFrame {
    float weight = 0;
    std::vector<Vector3> deltaVertices;
    std::vector<Vector3> deltaNormals;
    std::vector<Vector3> deltaTangents;
};

class Mesh final : public Object {
  public:
    Mesh() = default;
    // A deep copy under a new identity: every buffer, sub-mesh, blend shape and bind pose is the
    // copy's own, so writing one mesh never shows in the other.
    Mesh(const Mesh& other) = default;

    std::string Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    int VertexCount() const noexcept { return static_cast<int>(_vertices.size()); }
    const std::vector<Vector3>& Vertices() const noexcept { return _vertices; }
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<Vector3>& Normals() const noexcept { return _normals; }
    void SetNormals(std::vector<Vector3> normals);
    // Direction in xyz; w is 1 or -1, the side of the bitangent.
    const std::vector<Vector4>& Tangents() const noexcept { return _tangents; }
    void SetTangents(std::vector<Vector4> tangents);
    const std::vector<Vector2>& Uv() const noexcept { return _uv; }
    void SetUv(std::vector<Vector2> uv);
    const std::vector<Color>& Colors() const noexcept { return _colors; }
    void SetColors(std::vector<Color> colors);

    // Three indices a triangle: every sub-mesh's, one after the other.
    const std::vector<int>& Triangles() const noexcept { return _triangles; }
    // Makes the mesh one sub-mesh of these triangles. Throws System::ArgumentException for a count
    // not a multiple of three or an index outside the vertices.
    void SetTriangles(std::vector<int> triangles);

    // At least 1. Growing adds empty sub-meshes; shrinking drops the last ones.
    int SubMeshCount() const noexcept { return static_cast<int>(_subMeshes.size()); }
    // Throws System::ArgumentOutOfRangeException for a count below 1.
    void SetSubMeshCount(int count);
    // As SetTriangles, for one sub-mesh; throws System::ArgumentOutOfRangeException for a sub-mesh
    // outside 0..SubMeshCount()-1.
    void SetTriangles(std::vector<int> triangles, int subMesh);
    const std::vector<int>& GetTriangles(int subMesh) const;

    // The box around the vertices (zero size at the origin without any). It follows every change
    // of the vertices by itself; RecalculateBounds() only computes it now rather than on first use.
    Engine::Bounds Bounds() const;
    void RecalculateBounds() const { (void)Bounds(); }

    // Smooth normals from the triangles of every sub-mesh: each vertex takes the sum of its
    // triangles' face normals weighted by their areas, normalised (a vertex no triangle uses gets
    // (0, 0, -1)). Vertices are not merged, so a seam of split vertices stays a seam.
    void RecalculateNormals();
    // Tangents along +u from the UVs and normals (per triangle, summed per vertex, made
    // orthogonal to the normal); w is -1 where the UVs are mirrored, so that
    // cross(normal, tangent) * w runs along +v. Without UVs every tangent is (1, 0, 0, 1).
    void RecalculateTangents();

    // Blend shapes, each a named list of frames in increasing weight.
    int BlendShapeCount() const noexcept { return static_cast<int>(_blendShapes.size()); }
    // Adds a frame to the shape of that name, or a new shape. Throws System::ArgumentException for
    // an empty name, offsets that are not one per vertex (normal and tangent offsets may be empty),
    // a weight not above the shape's last frame or not above 0, or frames added to a shape that is
    // not the last one.
    void AddBlendShapeFrame(std::string name, float frameWeight, std::vector<Vector3> deltaVertices,
                            std::vector<Vector3> deltaNormals = {}, std::vector<Vector3> deltaTangents = {});
    // Throw System::ArgumentOutOfRangeException for a shape or frame that does not exist.
    const std::string& GetBlendShapeName(int shapeIndex) const;
    int GetBlendShapeFrameCount(int shapeIndex) const;
    float GetBlendShapeFrameWeight(int shapeIndex, int frameIndex) const;
    const BlendShapeFrame& GetBlendShapeFrame(int shapeIndex, int frameIndex) const;
    // -1 when there is no shape of that name.
    int GetBlendShapeIndex(std::string_view name) const;
    void ClearBlendShapes();

    // Per bone, the matrix from the mesh's space into the bone's at rest.
    const std::vector<Matrix4x4>& Bindposes() const noexcept { return _bindposes; }
    void SetBindposes(std::vector<Matrix4x4> bindposes);
    // Bone indices are checked against the bones and bind poses when the mesh is skinned.
    const std::vector<BoneWeight>& BoneWeights() const noexcept { return _boneWeights; }
    void SetBoneWeights(std::vector<BoneWeight> weights);

    std::uint32_t Version() const noexcept { return _version; }

    // A square of side 1 on the xy plane facing -z (towards a camera at the origin looking down
    // +z), UVs (0, 0) bottom-left to (1, 1) top-right.
    static std::shared_ptr<Mesh> Quad();

  private:
    struct BlendShape {
        std::string name;
        std::vector<BlendShapeFrame> frames;
    };
    const BlendShape& Shape(int shapeIndex) const;
    void JoinSubMeshes();

    std::string _name;
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector4> _tangents;
    std::vector<Vector2> _uv;
    std::vector<Color> _colors;
    std::vector<std::vector<int>> _subMeshes{1};
    std::vector<int> _triangles;
    std::vector<BlendShape> _blendShapes;
    std::vector<Matrix4x4> _bindposes;
    std::vector<BoneWeight> _boneWeights;
    std::uint32_t _version = 0;
    // Bounds() of the vertices as they were at that version.
    mutable Engine::Bounds _bounds;
    mutable std::uint32_t _boundsVersion = ~0u;
};

}  // namespace Engine
