#pragma once
// The triangles of images in their rect's local space: simple (the sprite stretched, or fitted
// keeping its aspect), sliced (the sprite's border kept at its size, the middle stretched; borders
// shrink together when the rect is smaller than they are), tiled (the sprite repeated at its size
// from the bottom-left, the last row and column cut) and filled.
#include "engine/ui/image.h"
#include "rendering/ui/ui_vertices.h"

namespace Engine::UiDraw {

// The part of its texture a sprite covers (all of it without a texture or rect).
Rect SpriteUv(const Sprite& sprite);

void AddImage(Vertices& out, const UI::Image& image, Rect rect, Color color);
void AddRawImage(Vertices& out, const UI::RawImage& image, Rect rect, Color color);

}  // namespace Engine::UiDraw
