#pragma once
// Triangles that immediate-mode tools (the debug panels) draw over the whole frame, after every
// canvas: screen pixels from the bottom-left corner, straight-alpha vertex colour times the
// texture (white without one), each draw cut to its clip rect. The tools replace the list each
// frame they draw; the renderer only reads it.
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"

namespace Engine {

class Texture;

struct OverlayVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

struct OverlayDraw {
    std::shared_ptr<Texture> texture;
    // Whole screen pixels, from the bottom-left corner.
    int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
    // Three per triangle.
    std::vector<OverlayVertex> vertices;
};

class ScreenOverlay {
  public:
    static void Set(std::vector<OverlayDraw> draws);
    static void Clear();
    static const std::vector<OverlayDraw>& Draws();
};

}  // namespace Engine
