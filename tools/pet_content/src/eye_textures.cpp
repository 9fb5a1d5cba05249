#include "pet_content/eye_textures.h"

#include <algorithm>
#include <cmath>

namespace PetContent {

namespace {

// Coverage of a disc edge over about one pixel, so the edges stay smooth.
float Disc(float x, float y, float cx, float cy, float radius, float pixel) {
    const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
    return std::clamp((radius - d) / pixel + 0.5f, 0.0f, 1.0f);
}

Engine::Color Mix(Engine::Color a, Engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

}  // namespace

const std::vector<EyeLook>& EyeLooks() {
    static const std::vector<EyeLook> looks = {
        {"Cocoa", {0.42f, 0.26f, 0.16f}, 0.62f},
        {"Sky", {0.25f, 0.55f, 0.95f}, 0.62f},
        {"Leaf", {0.25f, 0.7f, 0.35f}, 0.6f},
        {"Violet", {0.55f, 0.3f, 0.85f}, 0.66f},
    };
    return looks;
}

Engine::PixelBuffer DrawEye(const EyeLook& look, int size) {
    Engine::PixelBuffer pixels(size, size);
    const float pixel = 2.0f / static_cast<float>(size);
    const Engine::Color white{1, 1, 1}, pupil{0.08f, 0.06f, 0.12f};
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            // -1..1 across the eye, y up (rows are stored bottom-up).
            const float x = (static_cast<float>(px) + 0.5f) * pixel - 1;
            const float y = (static_cast<float>(py) + 0.5f) * pixel - 1;
            // The iris looks a little down and in the middle: a friendly, attentive gaze.
            const float cy = -0.08f;
            const float ring = std::sqrt(x * x + (y - cy) * (y - cy)) / look.irisSize;
            Engine::Color iris =
                Mix(look.iris, Mix(look.iris, white, 0.35f), std::clamp(1 - ring, 0.0f, 1.0f) * 0.6f);
            Engine::Color c = Mix(white, iris, Disc(x, y, 0, cy, look.irisSize, pixel));
            c = Mix(c, pupil, Disc(x, y, 0, cy, look.irisSize * 0.55f, pixel));
            c = Mix(c, white, Disc(x, y, -0.2f, cy + 0.24f, look.irisSize * 0.3f, pixel));
            c = Mix(c, white, Disc(x, y, 0.17f, cy - 0.2f, look.irisSize * 0.13f, pixel));
            pixels.Set(px, py, Engine::Color32(c));
        }
    return pixels;
}

}  // namespace PetContent
