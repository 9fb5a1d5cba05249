#pragma once
// Packs the kit's pictures into one sheet: rows of pictures, tallest first, each ringed by its
// own edge pixels so that filtering never reads a neighbour. Transparent pixels take the colour
// of the opaque ones near them, so edges blend without dark fringes.
#include <string>
#include <vector>

#include "engine/rendering/pixel_buffer.h"
#include "kit_sprites.h"

namespace UiKit {

struct PackedSheet {
    Engine::PixelBuffer image;
    // The sheet document naming `imageName`.
    std::string document;
};

PackedSheet Pack(const std::vector<KitSprite>& sprites, const std::string& imageName, int width);

}  // namespace UiKit
