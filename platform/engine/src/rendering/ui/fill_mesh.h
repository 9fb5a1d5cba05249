#pragma once
// The part of a rect a filled image shows: a horizontal or vertical bar growing from its origin
// side, or a sector swept around a centre (radial 360 from the middle, 180 from the middle of an
// edge, 90 from a corner), clockwise or not.
#include "engine/ui/image.h"
#include "rendering/ui/ui_vertices.h"

namespace Engine::UiDraw {

struct Fill {
    UI::Image::FillMethod method = UI::Image::FillMethod::Horizontal;
    // 0..1.
    float amount = 1;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial 360: 0 bottom, 1 right,
    // 2 top, 3 left. Radial 180: the edge it turns about (0 bottom, 1 left, 2 top, 3 right).
    // Radial 90: the corner (0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right).
    int origin = 0;
    bool clockwise = true;
};

void AddFilled(Vertices& out, const Fill& fill, Rect rect, Rect uv, Color color);

}  // namespace Engine::UiDraw
