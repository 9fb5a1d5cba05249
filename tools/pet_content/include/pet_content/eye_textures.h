#pragma once
// The pictures of the eyes' looks: a white eye, a coloured iris, a big pupil and two shiny
// highlights, drawn for the eye's front projection.
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/rendering/pixel_buffer.h"

namespace PetContent {

struct EyeLook {
    std::string name;
    Engine::Color iris;
    float irisSize;  // share of the eye's half-width
};

const std::vector<EyeLook>& EyeLooks();
Engine::PixelBuffer DrawEye(const EyeLook& look, int size = 128);

}  // namespace PetContent
