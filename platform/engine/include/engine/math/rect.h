#pragma once
// Axis-aligned 2D rectangle: position of the minimum corner, width and height (y grows upwards).
#include <iosfwd>
#include <string>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace Engine {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect Zero() { return {}; }
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vector2 Min() const { return {XMin(), YMin()}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }
    // With a negative width or height the minimum is the far edge.
    constexpr float XMin() const { return Mathf::Min(x, x + width); }
    constexpr float YMin() const { return Mathf::Min(y, y + height); }
    constexpr float XMax() const { return Mathf::Max(x, x + width); }
    constexpr float YMax() const { return Mathf::Max(y, y + height); }

    void SetPosition(Vector2 p) {
        x = p.x;
        y = p.y;
    }
    void SetSize(Vector2 s) {
        width = s.x;
        height = s.y;
    }
    void SetCenter(Vector2 c) {
        x = c.x - width / 2;
        y = c.y - height / 2;
    }
    // Move one edge, keeping the opposite one.
    void SetXMin(float v) {
        float xmax = x + width;
        x = v;
        width = xmax - v;
    }
    void SetYMin(float v) {
        float ymax = y + height;
        y = v;
        height = ymax - v;
    }
    void SetXMax(float v) { width = v - x; }
    void SetYMax(float v) { height = v - y; }
    void SetMin(Vector2 v) {
        SetXMin(v.x);
        SetYMin(v.y);
    }
    void SetMax(Vector2 v) {
        SetXMax(v.x);
        SetYMax(v.y);
    }

    // The minimum edges are inside, the maximum edges are not.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
    }
    constexpr bool Contains(Vector3 p) const { return Contains(Vector2{p.x, p.y}); }
    constexpr bool Overlaps(const Rect& o) const {
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }
    // A point at normalised coordinates (0..1, clamped) of the rectangle, and back.
    constexpr Vector2 NormalizedToPoint(Vector2 n) const {
        return {Mathf::Lerp(x, x + width, n.x), Mathf::Lerp(y, y + height, n.y)};
    }
    constexpr Vector2 PointToNormalized(Vector2 p) const {
        return {Mathf::InverseLerp(x, x + width, p.x), Mathf::InverseLerp(y, y + height, p.y)};
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b) = default;

    // "(x:0.00, y:0.00, width:0.00, height:0.00)"
    std::string ToString() const;
};

std::ostream& operator<<(std::ostream& out, const Rect& r);

}  // namespace Engine
