#pragma once
// The pet's jelly body: a soft gumdrop, a little wider at the bottom than a ball, facing +z,
// standing on y = 0. Skinned to a small skeleton (Root, Body, Spine, Top) for squash, stretch and
// leaning; face blend shapes "JawOpen", "Smile" and "Blink"; the spring connections and per-vertex
// staticity that the soft-body simulation reads; and the vertices that face parts attach to.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "pet_content/geometry.h"

namespace PetContent {

struct Bone {
    std::string name;
    int parent = -1;  // index into the bone list, -1 for the root
    Vector3 localPosition;
};

// One slot of a vertex's run of connections; an empty slot has set == false.
struct VertexConnection {
    bool set = false;
    int vertexIndex = 0;
    float distance = 0;
    Vector3 offset;  // neighbour's rest position minus this vertex's
};

struct SoftBodyData {
    int chunkSize = 0;
    std::vector<VertexConnection> data;            // vertex count × chunkSize
    std::vector<std::vector<int>> joinedVertices;  // the other vertices at the same position
    std::vector<float> staticity;                  // 0 free .. 1 fixed
};

// A named place on the body where parts and effects attach: the vertex they follow.
struct BodyKeyPoint {
    std::string name;
    int vertexIndex = 0;
};

struct Body {
    Geometry geometry;
    std::vector<Bone> bones;
    SoftBodyData soft;
    std::vector<BodyKeyPoint> keyPoints;
};

// Springs between welded positions along the mesh's edges, the same for every copy of a seam or
// pole vertex, so that the copies move as one; `staticity` of each rest position (0 free .. 1 fixed).
SoftBodyData ConnectAlongEdges(const Geometry& geometry, const std::function<float(Vector3)>& staticity);

// Body surface point for (u, v): u round the body (0.5 the middle of the front), v from the bottom
// (0) to the top (1).
Vector3 BodySurface(float u, float v);

inline constexpr float kBodyHeight = 1.8f;
// Where the face sits on the front, in (x, y) of the front surface.
inline constexpr float kEyeHeight = 1.12f, kEyeSpacing = 0.34f, kMouthHeight = 0.74f;

Body MakeBody();
const BodyKeyPoint& FindKeyPoint(const Body& body, const std::string& name);

// A point of the front surface at (x, y), `lift` out along its normal.
Vector3 FrontPoint(float x, float y, float lift = 0);
// A patch lying on the front, (s, w) in [0, 1]² placed at (x, y) by `place`, skinned and shaped
// like the body under it (mouth, eye lines, cheeks) unless `ownShapes` gives a shape of its own.
// Texture coordinates are (s, w).
Geometry FacePatch(int columns, int rows, const std::function<Vector2(float s, float w)>& place, float lift,
                   const std::map<std::string, std::function<Vector3(Vector3)>>& ownShapes = {});

// One eye in its attachment frame: origin on the body, +z outwards; "Blink" closes it.
Geometry MakeEye();

}  // namespace PetContent
