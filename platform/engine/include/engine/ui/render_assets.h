#pragma once
// The assets UI graphics refer to. Textures, materials and fonts belong to the renderer, which
// defines them; the UI only holds them. A sprite is a region of a texture with its nine-slice
// border, which the UI's layout needs to know.
#include <memory>
#include <string>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"

namespace Engine {

class Texture;
class Material;
class Font;

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    // Pixels of the texture.
    Rect rect;
    // Fraction of the rect.
    Vector2 pivot{0.5f, 0.5f};
    // Nine-slice insets in pixels: left, bottom, right, top.
    Vector4 border;
    float pixelsPerUnit = 100;

    static std::shared_ptr<Sprite> Create(std::string name, Rect rect, Vector4 border = {},
                                          float pixelsPerUnit = 100,
                                          std::shared_ptr<Texture> texture = nullptr) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = std::move(name);
        sprite->rect = rect;
        sprite->border = border;
        sprite->pixelsPerUnit = pixelsPerUnit;
        sprite->texture = std::move(texture);
        return sprite;
    }
};

}  // namespace Engine
