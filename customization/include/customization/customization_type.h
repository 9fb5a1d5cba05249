#pragma once
// The customisable parts of the pet. Chin has items but no place in a look; None is no part.
#include <cstdint>

namespace Game::Customization {

enum class CustomizationType : std::int32_t {
    None = -1,
    Body = 0,
    EyeLine = 1,
    Brows = 2,
    Nose = 3,
    Hat = 4,
    Teeth = 5,
    Eyes = 6,
    Lips = 7,
    Accessory = 8,
    Chin = 9,
    Hair = 10,
    Mustache = 11,
    Beard = 12,
};

}  // namespace Game::Customization
