/*
 * Answers nearest-hit ray queries on a triangle mesh through a tree of bounding boxes. Build
 * filters the triangles, then recursively reorders _order so that each leaf covers a contiguous
 * range of it, and finally caches corner and edge data in that same order. Raycast walks the
 * boxes, nearer child first, and tests the cached triangles of the leaves it reaches. Refit keeps
 * the tree's shape and recomputes only boxes and cache, so it is cheaper than building, but the
 * splits still reflect the old positions.
 */
#include "physics/triangle_bvh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {
constexpr int kLeafTriangles = 4;
constexpr int kBins = 12;

float Component(Vector3 v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Entry distance of the ray into the box, or -1 when it misses within maxT. NaN (0 * infinity on
// a slab's plane) leaves the bounds as they are.
[[gnu::always_inline]] inline float EnterBox(Vector3 min, Vector3 max, Vector3 origin, Vector3 inverse,
                                             float maxT) {
    // A negative direction component swaps the two plane distances, hence the min and max. For x
    // from 2 to 4, origin 0 and direction 1 they are 2 and 4.
    float t0 = (min.x - origin.x) * inverse.x, t1 = (max.x - origin.x) * inverse.x;
    float near = std::min(t0, t1), far = std::max(t0, t1);
    // Clipping at 0 discards the part behind the origin, so a ray that starts inside the box
    // enters it at 0.
    near = near > 0 ? near : 0;
    far = far < maxT ? far : maxT;
    t0 = (min.y - origin.y) * inverse.y;
    t1 = (max.y - origin.y) * inverse.y;
    near = std::max(near, std::min(t0, t1));
    far = std::min(far, std::max(t0, t1));
    t0 = (min.z - origin.z) * inverse.z;
    t1 = (max.z - origin.z) * inverse.z;
    near = std::max(near, std::min(t0, t1));
    far = std::min(far, std::max(t0, t1));
    return near <= far ? near : -1;
}
}  // namespace

void TriangleBvh::Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
    _vertices = vertices;
    _triangles = triangles;
    // Triangles left pointing past the vertices (the mesh's vertices were cut later) are skipped.
    _order.clear();
    std::vector<Vector3> centroids(_triangles.size() / 3);
    // An incomplete group of indices at the end is ignored.
    for (std::size_t i = 0; i + 2 < _triangles.size(); i += 3) {
        const auto a = static_cast<std::size_t>(_triangles[i]),
                   b = static_cast<std::size_t>(_triangles[i + 1]),
                   c = static_cast<std::size_t>(_triangles[i + 2]);
        // A negative index turns into a huge unsigned value, so one comparison catches both ends
        // of the range.
        if (a >= _vertices.size() || b >= _vertices.size() || c >= _vertices.size()) continue;
        _order.push_back(static_cast<int>(i / 3));
        // Centroids are indexed by the original triangle number, not by position in _order, so
        // they stay valid while _order is shuffled.
        centroids[i / 3] = (_vertices[a] + _vertices[b] + _vertices[c]) / 3.0f;
    }
    const int count = static_cast<int>(_order.size());
    _nodes.clear();
    // Only an estimate, 51 nodes for 100 triangles; leaves may hold fewer than four triangles and
    // the vector may still grow.
    _nodes.reserve(static_cast<std::size_t>(std::max(1, 2 * count / kLeafTriangles + 1)));
    if (count > 0) BuildNode(0, count, centroids);
    Prepare();
}

// Entry i here belongs to entry i of _order, which lets leaf ranges index both. It must therefore
// run again after any change to _order or the vertices.
void TriangleBvh::Prepare() {
    _prepared.resize(_order.size());
    for (std::size_t i = 0; i < _order.size(); ++i) {
        const auto* t = &_triangles[static_cast<std::size_t>(_order[i]) * 3];
        const Vector3 v0 = _vertices[static_cast<std::size_t>(t[0])];
        _prepared[i] = {v0, _vertices[static_cast<std::size_t>(t[1])] - v0,
                        _vertices[static_cast<std::size_t>(t[2])] - v0, _order[i]};
    }
}

// Appends the node before its children, so the left child lands at index + 1 and only the right
// child's index needs storing. Returns the index of the new node.
int TriangleBvh::BuildNode(int begin, int end, std::vector<Vector3>& centroids) {
    const int index = static_cast<int>(_nodes.size());
    _nodes.push_back({});
    if (end - begin <= kLeafTriangles) {
        _nodes[static_cast<std::size_t>(index)].first = begin;
        _nodes[static_cast<std::size_t>(index)].count = end - begin;
        Bound(_nodes[static_cast<std::size_t>(index)]);
        return index;
    }
    Vector3 low = Vector3::PositiveInfinity(), high = Vector3::NegativeInfinity();
    for (int i = begin; i < end; ++i) {
        const Vector3 c = centroids[static_cast<std::size_t>(_order[static_cast<std::size_t>(i)])];
        low = Vector3::Min(low, c);
        high = Vector3::Max(high, c);
    }
    const Vector3 extent = high - low;
    int middle = SplitBySurfaceArea(begin, end, centroids, low, extent);
    // This happens, for example, when all centroids coincide. Halving still leaves both sides
    // non-empty, as the range holds more than four triangles here, so the recursion ends.
    if (middle <= begin || middle >= end) {
        // No split pays: halve along the longest axis.
        const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
        middle = (begin + end) / 2;
        // Only the division around the middle matters, so a full sort is not needed.
        std::nth_element(_order.begin() + begin, _order.begin() + middle, _order.begin() + end,
                         [&](int a, int b) {
                             return Component(centroids[static_cast<std::size_t>(a)], axis) <
                                    Component(centroids[static_cast<std::size_t>(b)], axis);
                         });
    }
    BuildNode(begin, middle, centroids);
    const int right = BuildNode(middle, end, centroids);
    // Taken only now because the recursive calls push into _nodes and may reallocate it, which
    // would leave an earlier reference dangling.
    Node& node = _nodes[static_cast<std::size_t>(index)];
    node.first = right;
    node.count = 0;
    const Node& a = _nodes[static_cast<std::size_t>(index) + 1];
    const Node& b = _nodes[static_cast<std::size_t>(right)];
    node.min = Vector3::Min(a.min, b.min);
    node.max = Vector3::Max(a.max, b.max);
    return index;
}

// Sorts the centroids into bins along each axis, then evaluates the cuts between neighbouring bins
// with one sweep from each side. The cost estimates how much triangle testing a ray would cause,
// since larger boxes are hit more often.
int TriangleBvh::SplitBySurfaceArea(int begin, int end, const std::vector<Vector3>& centroids, Vector3 low,
                                    Vector3 extent) {
    struct Bin {
        // An empty box is inverted, so growing it by a real one yields just that one, and growing
        // by an empty bin changes nothing.
        Vector3 min = Vector3::PositiveInfinity(), max = Vector3::NegativeInfinity();
        int count = 0;
        void Grow(Vector3 lo, Vector3 hi) {
            min = Vector3::Min(min, lo);
            max = Vector3::Max(max, hi);
        }
        float Area() const {
            // The inverted box of an empty side would give an infinite area, and infinity times a
            // count of 0 is NaN.
            if (count == 0) return 0;
            const Vector3 d = max - min;
            // Half the real surface area; the missing factor of 2 does not affect which cut is
            // cheapest.
            return d.x * d.y + d.y * d.z + d.z * d.x;
        }
    };
    auto binOf = [&](int triangle, int axis) {
        const float at =
            (Component(centroids[static_cast<std::size_t>(triangle)], axis) - Component(low, axis)) /
            Component(extent, axis) * kBins;
        // The highest centroid computes to exactly 12 and is clamped into bin 11. With low 0 and
        // extent 6, a centroid at 1.5 goes to bin 3.
        return std::clamp(static_cast<int>(at), 0, kBins - 1);
    };
    float bestCost = std::numeric_limits<float>::infinity();
    int bestAxis = -1, bestBin = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // A flat axis cannot separate the centroids, and binOf would divide by zero on it.
        if (!(Component(extent, axis) > 0)) continue;
        Bin bins[kBins];
        for (int i = begin; i < end; ++i) {
            const int triangle = _order[static_cast<std::size_t>(i)];
            const auto* t = &_triangles[static_cast<std::size_t>(triangle) * 3];
            Bin& bin = bins[binOf(triangle, axis)];
            // The bin is chosen by centroid but grows by the corners, so its box covers whole
            // triangles and may overlap its neighbours.
            for (int k = 0; k < 3; ++k)
                bin.Grow(_vertices[static_cast<std::size_t>(t[k])],
                         _vertices[static_cast<std::size_t>(t[k])]);
            ++bin.count;
        }
        // Cost of cutting after bin b: each side's area times its triangles.
        float leftCost[kBins - 1];
        Bin left;
        for (int b = 0; b < kBins - 1; ++b) {
            left.Grow(bins[b].min, bins[b].max);
            left.count += bins[b].count;
            leftCost[b] = left.Area() * static_cast<float>(left.count);
        }
        Bin right;
        for (int b = kBins - 1; b > 0; --b) {
            right.Grow(bins[b].min, bins[b].max);
            right.count += bins[b].count;
            // Bins below b go left, the rest right. A left area of 6 with 4 triangles and a right
            // area of 10 with 2 cost 24 + 20 = 44.
            const float cost = leftCost[b - 1] + right.Area() * static_cast<float>(right.count);
            if (cost < bestCost) {
                bestCost = cost;
                bestAxis = axis;
                bestBin = b - 1;
            }
        }
    }
    if (bestAxis < 0) return begin;
    // Uses the same binOf as the counting pass, so the sides match the ones whose cost was
    // compared.
    const auto middle = std::partition(_order.begin() + begin, _order.begin() + end,
                                       [&](int triangle) { return binOf(triangle, bestAxis) <= bestBin; });
    return static_cast<int>(middle - _order.begin());
}

void TriangleBvh::Bound(Node& node) const {
    node.min = Vector3::PositiveInfinity();
    node.max = Vector3::NegativeInfinity();
    for (int i = node.first; i < node.first + node.count; ++i) {
        const auto* t = &_triangles[static_cast<std::size_t>(_order[static_cast<std::size_t>(i)]) * 3];
        for (int k = 0; k < 3; ++k) {
            node.min = Vector3::Min(node.min, _vertices[static_cast<std::size_t>(t[k])]);
            node.max = Vector3::Max(node.max, _vertices[static_cast<std::size_t>(t[k])]);
        }
    }
}

void TriangleBvh::Refit(const std::vector<Vector3>& vertices) {
    // With an equal count, the indices checked by Build are still in range; otherwise they have to
    // be checked again.
    if (vertices.size() != _vertices.size()) {
        Build(vertices, std::vector<int>(_triangles));
        return;
    }
    _vertices = vertices;
    // Children come after their parent, so walking backwards sees them first.
    for (std::size_t i = _nodes.size(); i-- > 0;) {
        Node& node = _nodes[i];
        if (node.count > 0) {
            Bound(node);
            continue;
        }
        const Node& a = _nodes[i + 1];
        const Node& b = _nodes[static_cast<std::size_t>(node.first)];
        node.min = Vector3::Min(a.min, b.min);
        node.max = Vector3::Max(a.max, b.max);
    }
    Prepare();
}

// Solves for the distance and the two corner weights, leaving as soon as one is out of range; hit
// is written only on success. With v0 at the origin, e1 (1,0,0), e2 (0,1,0) and a ray from
// (0.25,0.25,-2) along (0,0,1), det is -1, u and v are 0.25 and the distance is 2.
bool TriangleBvh::Triangle(const Prepared& triangle, Vector3 origin, Vector3 direction, float maxT,
                           Hit& hit) const {
    const Vector3 p = Vector3::Cross(direction, triangle.e2);
    // det = direction . cross(e2, e1): negative when the ray meets the front (counter-clockwise) side.
    const float det = Vector3::Dot(triangle.e1, p);
    // The negated form also rejects rays parallel to the triangle, where det is 0, and NaN.
    if (!(det < 0)) return false;
    const float inverse = 1.0f / det;
    const Vector3 s = origin - triangle.v0;
    const float u = Vector3::Dot(s, p) * inverse;
    if (u < 0 || u > 1) return false;
    const Vector3 q = Vector3::Cross(s, triangle.e1);
    const float v = Vector3::Dot(direction, q) * inverse;
    if (v < 0 || u + v > 1) return false;
    // Measured in lengths of direction, so it is a true distance only when direction has unit
    // length.
    const float distance = Vector3::Dot(triangle.e2, q) * inverse;
    if (!(distance >= 0 && distance <= maxT)) return false;
    hit = {distance, triangle.triangle, u, v};
    return true;
}

bool TriangleBvh::Raycast(Vector3 origin, Vector3 direction, float maxT, Hit& hit) const {
    if (_nodes.empty()) return false;
    // A zero component gives an infinite inverse, which EnterBox has to cope with.
    const Vector3 inverse{1.0f / direction.x, 1.0f / direction.y, 1.0f / direction.z};
    bool found = false;
    float best = maxT;
    // Nodes to visit with the distance at which the ray enters them: one entered beyond the best
    // hit found meanwhile is dropped unopened.
    struct Pending {
        int node;
        float enter;
    };
    Pending stack[64];
    int top = 0;
    if (const float t = EnterBox(_nodes[0].min, _nodes[0].max, origin, inverse, best); t >= 0)
        stack[top++] = {0, t};
    while (top > 0) {
        const Pending pending = stack[--top];
        if (pending.enter > best) continue;
        const Node& node = _nodes[static_cast<std::size_t>(pending.node)];
        if (node.count > 0) {
            for (int i = node.first; i < node.first + node.count; ++i)
                if (Triangle(_prepared[static_cast<std::size_t>(i)], origin, direction, best, hit)) {
                    found = true;
                    // Later triangles and boxes must now lie within this distance, so the last hit
                    // accepted is the nearest.
                    best = hit.t;
                }
            continue;
        }
        const int a = pending.node + 1, b = node.first;
        const float ta = EnterBox(_nodes[static_cast<std::size_t>(a)].min,
                                  _nodes[static_cast<std::size_t>(a)].max, origin, inverse, best);
        const float tb = EnterBox(_nodes[static_cast<std::size_t>(b)].min,
                                  _nodes[static_cast<std::size_t>(b)].max, origin, inverse, best);
        // The nearer child goes on top; the depth of a median split stays far below the stack's size.
        if (ta >= 0 && tb >= 0) {
            // Opening the nearer child first tends to shorten best early, so the farther one can
            // often be dropped when it is popped.
            if (ta <= tb) {
                stack[top++] = {b, tb};
                stack[top++] = {a, ta};
            } else {
                stack[top++] = {a, ta};
                stack[top++] = {b, tb};
            }
        } else if (ta >= 0) {
            stack[top++] = {a, ta};
        } else if (tb >= 0) {
            stack[top++] = {b, tb};
        }
    }
    return found;
}

}  // namespace Engine
