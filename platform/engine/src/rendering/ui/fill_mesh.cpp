/*
 * Builds the triangles for the visible part of a partly filled image. AddFilled clamps the amount,
 * then either cuts a bar out of the rect or picks a centre, a start angle and a sweep for
 * AddSector. AddSector fans triangles from that centre to the rect's boundary, and Exit finds the
 * boundary point for each angle. Texture coordinates are worked out against the full rect, so a
 * partial fill crops the picture instead of squeezing it.
 */
#include "rendering/ui/fill_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/mathf.h"

namespace Engine::UiDraw {
namespace {

using Method = UI::Image::FillMethod;

// Where a ray from `centre` (inside or on the rect) at `degrees` leaves the rect.
Vector2 Exit(Rect rect, Vector2 centre, float degrees) {
    const float radians = degrees * Mathf::Deg2Rad;
    const float dx = std::cos(radians), dy = std::sin(radians);
    // A centre on the rect's edge needs this margin. The cosine of 90 degrees comes out as a tiny
    // non-zero float, and dividing the zero distance to the left edge by it would make t zero and
    // collapse the ray onto the centre.
    constexpr float kEpsilon = 1e-6f;
    float t = 1e30f;
    if (dx > kEpsilon) t = std::min(t, (rect.XMax() - centre.x) / dx);
    if (dx < -kEpsilon) t = std::min(t, (rect.XMin() - centre.x) / dx);
    if (dy > kEpsilon) t = std::min(t, (rect.YMax() - centre.y) / dy);
    if (dy < -kEpsilon) t = std::min(t, (rect.YMin() - centre.y) / dy);
    return {centre.x + dx * t, centre.y + dy * t};
}

// A fan from `centre` over the rect's boundary, from `start` through `sweep` degrees (negative
// turns clockwise); the rect's corners inside the sweep keep its edges straight.
void AddSector(Vertices& out, Rect rect, Rect uv, Color color, Vector2 centre, float start, float sweep) {
    const float direction = sweep < 0 ? -1.0f : 1.0f;
    const float extent = std::abs(sweep);
    // Angles are kept as turns from the start, growing in the sweep's direction, so one sort
    // serves both directions. Between two neighbouring turns the boundary is a single straight
    // edge, which one triangle covers exactly.
    std::vector<float> turns{0};
    const std::array<Vector2, 4> corners{Vector2{rect.XMin(), rect.YMin()}, Vector2{rect.XMax(), rect.YMin()},
                                         Vector2{rect.XMax(), rect.YMax()},
                                         Vector2{rect.XMin(), rect.YMax()}};
    for (const Vector2 corner : corners) {
        const Vector2 d = corner - centre;
        // A radial 90 fill has its centre on a corner, and that corner has no direction to turn
        // to.
        if (std::abs(d.x) < 1e-4f && std::abs(d.y) < 1e-4f) continue;
        const float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // Folds the corner's angle into 0 to 360 along the sweep. For a clockwise sweep from 90, a
        // corner at 45 degrees gives -1 * (45 - 90) = 45, so it joins the fan once the extent
        // passes 45.
        float turn = std::fmod(direction * (angle - start), 360.0f);
        if (turn < 0) turn += 360;
        // Corners on either end of the sweep are left out, since 0 and the extent are in the list
        // already and would only add slivers.
        if (turn > 1e-3f && turn < extent - 1e-3f) turns.push_back(turn);
    }
    turns.push_back(extent);
    std::sort(turns.begin(), turns.end());
    const Vertex middle = MakeVertex(centre, UvAt(centre, rect, uv), color);
    for (std::size_t i = 1; i < turns.size(); ++i) {
        const Vector2 a = Exit(rect, centre, start + direction * turns[i - 1]);
        const Vector2 b = Exit(rect, centre, start + direction * turns[i]);
        AddTriangle(out, middle, MakeVertex(a, UvAt(a, rect, uv), color),
                    MakeVertex(b, UvAt(b, rect, uv), color));
    }
}

// Expects an amount already clamped to 0..1. Origin 1 keeps the far side in place; other values
// grow from the low side.
Rect Bar(Rect rect, const Fill& fill) {
    Rect part = rect;
    if (fill.method == Method::Horizontal) {
        part.width = rect.width * fill.amount;
        if (fill.origin == 1) part.x = rect.XMax() - part.width;
    } else {
        part.height = rect.height * fill.amount;
        if (fill.origin == 1) part.y = rect.YMax() - part.height;
    }
    return part;
}

}  // namespace

void AddFilled(Vertices& out, const Fill& fill, Rect rect, Rect uv, Color color) {
    const float amount = Mathf::Clamp01(fill.amount);
    if (amount <= 0) return;
    if (fill.method == Method::Horizontal || fill.method == Method::Vertical) {
        const Rect part = Bar(rect, {fill.method, amount, fill.origin, fill.clockwise});
        const Vector2 low = UvAt({part.XMin(), part.YMin()}, rect, uv);
        const Vector2 high = UvAt({part.XMax(), part.YMax()}, rect, uv);
        AddQuad(out, part, Rect::MinMaxRect(low.x, low.y, high.x, high.y), color);
        return;
    }
    const float turn = fill.clockwise ? -1.0f : 1.0f;
    // Wraps any origin, negative ones included, into the four table entries: -1 gives (-1 + 4) % 4
    // = 3.
    const int origin = ((fill.origin % 4) + 4) % 4;
    const float left = rect.XMin(), right = rect.XMax(), bottom = rect.YMin(), top = rect.YMax();
    const float midX = (left + right) / 2, midY = (bottom + top) / 2;
    Vector2 centre;
    float facing;  // the direction the sector opens towards (degrees)
    float size;
    switch (fill.method) {
        case Method::Radial90: {
            const std::array<Vector2, 4> corner{Vector2{left, bottom}, Vector2{left, top},
                                                Vector2{right, top}, Vector2{right, bottom}};
            const std::array<float, 4> inward{45, -45, -135, 135};
            centre = corner[origin];
            facing = inward[origin];
            size = 90;
            break;
        }
        case Method::Radial180: {
            const std::array<Vector2, 4> edge{Vector2{midX, bottom}, Vector2{left, midY}, Vector2{midX, top},
                                              Vector2{right, midY}};
            const std::array<float, 4> inward{90, 0, -90, 180};
            centre = edge[origin];
            facing = inward[origin];
            size = 180;
            break;
        }
        default: {
            const std::array<float, 4> from{-90, 0, 90, 180};
            centre = {midX, midY};
            // Half a turn is added here because the start below steps back by half the size. Both
            // directions then begin at the origin's own angle, give or take a full turn.
            facing = from[origin] + 180;
            size = 360;
            break;
        }
    }
    // Clockwise starts at the counter-clockwise end of the sector and turns back.
    const float start = facing - turn * size / 2;
    // For a radial 180 fill from the bottom, facing is 90, so clockwise starts at 90 + 90 = 180;
    // an amount of 0.5 sweeps -90 and ends pointing straight up.
    AddSector(out, rect, uv, color, centre, start, turn * size * amount);
}

}  // namespace Engine::UiDraw
