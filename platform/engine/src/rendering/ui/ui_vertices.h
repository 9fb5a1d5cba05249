#pragma once
// The vertices the UI pass draws: triangles in a graphic's local space until the pass moves them
// to screen pixels (or, for world-space canvases, to world space, keeping z); straight-alpha
// colour.
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace Engine::UiDraw {

struct Vertex {
    float x, y;
    float u, v;
    float r, g, b, a;
    float z = 0;
};
using Vertices = std::vector<Vertex>;

inline Vertex MakeVertex(Vector2 position, Vector2 uv, Color color) {
    return {position.x, position.y, uv.x, uv.y, color.r, color.g, color.b, color.a};
}

inline void AddTriangle(Vertices& out, const Vertex& a, const Vertex& b, const Vertex& c) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// Two triangles; `uv` maps onto `position` corner to corner.
inline void AddQuad(Vertices& out, Rect position, Rect uv, Color color) {
    const Vertex v00 = MakeVertex({position.XMin(), position.YMin()}, {uv.x, uv.y}, color);
    const Vertex v10 = MakeVertex({position.XMax(), position.YMin()}, {uv.x + uv.width, uv.y}, color);
    const Vertex v11 =
        MakeVertex({position.XMax(), position.YMax()}, {uv.x + uv.width, uv.y + uv.height}, color);
    const Vertex v01 = MakeVertex({position.XMin(), position.YMax()}, {uv.x, uv.y + uv.height}, color);
    AddTriangle(out, v00, v10, v11);
    AddTriangle(out, v00, v11, v01);
}

// The texture coordinate of a point of `rect` when `uv` covers it.
inline Vector2 UvAt(Vector2 point, Rect rect, Rect uv) {
    const float s = rect.width != 0 ? (point.x - rect.x) / rect.width : 0;
    const float t = rect.height != 0 ? (point.y - rect.y) / rect.height : 0;
    return {uv.x + s * uv.width, uv.y + t * uv.height};
}

}  // namespace Engine::UiDraw
