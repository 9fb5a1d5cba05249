#pragma once
// A bounding-volume hierarchy over a mesh's triangles (binned surface-area split, else the median
// on the longest axis), with
// refitting for moved vertices and a nearest-hit ray cast (Moller-Trumbore) on front faces.
#include <vector>

#include "engine/math/vector3.h"

namespace Engine {

class TriangleBvh {
  public:
    struct Hit {
        float t = 0;
        int triangle = -1;
        // Weights of corners 1 and 2; corner 0 has 1 - u - v.
        float u = 0, v = 0;
    };

    // `triangles` holds three vertex indices a triangle; ones outside `vertices` are left out.
    void Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles);
    // The same triangles over moved vertices (built again when their count changed).
    void Refit(const std::vector<Vector3>& vertices);
    const std::vector<int>& Triangles() const noexcept { return _triangles; }

    // The nearest front-facing triangle the ray meets with 0 <= t <= maxT.
    bool Raycast(Vector3 origin, Vector3 direction, float maxT, Hit& hit) const;

  private:
    struct Node {
        Vector3 min, max;
        // A leaf holds `count` triangles of _order from `first`; an inner node has count 0 and its
        // children at index + 1 and `first`.
        int first = 0;
        int count = 0;
    };
    // A triangle ready for the intersection test, in the order the leaves hold them.
    struct Prepared {
        Vector3 v0, e1, e2;
        int triangle;
    };
    int BuildNode(int begin, int end, std::vector<Vector3>& centroids);
    // Orders the range around the cheapest cut; returns where the second half starts (begin or
    // end when none was found).
    int SplitBySurfaceArea(int begin, int end, const std::vector<Vector3>& centroids, Vector3 low,
                           Vector3 extent);
    void Bound(Node& node) const;
    void Prepare();
    bool Triangle(const Prepared& triangle, Vector3 origin, Vector3 direction, float maxT, Hit& hit) const;

    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
    std::vector<int> _order;
    std::vector<Node> _nodes;
    std::vector<Prepared> _prepared;
};

}  // namespace Engine
