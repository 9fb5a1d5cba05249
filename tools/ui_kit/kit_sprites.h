#pragma once
// The UI kit's sprites as drawn pictures with their nine-slice borders.
#include <string>
#include <vector>

#include "raster.h"

namespace UiKit {

struct KitSprite {
    std::string name;
    Picture picture;
    // Pixels: left, bottom, right, top.
    float border[4] = {0, 0, 0, 0};
};

std::vector<KitSprite> DrawKit();

}  // namespace UiKit
