#pragma once
// The lights a frame draws with: the first enabled directional light, and per draw up to four
// enabled point lights whose range reaches the object's box, nearest first.
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "rendering/gl/program.h"

namespace Engine::Rendering {

inline constexpr int kMaxPointLights = 4;

struct PointLightSource {
    Vector3 position;
    float range = 0;
    // Colour times intensity.
    Color color;
};

struct SceneLights {
    Vector3 towardsLight{0, 0, -1};
    // Black without a directional light.
    Color lightColor = Color::Black();
    std::vector<PointLightSource> points;
};

SceneLights GatherLights();

// "mooble_LightDirection", "mooble_LightColor", and for the point lights reaching `reach`
// "mooble_PointLightCount", "mooble_PointLightPosition[i]" (range in w) and
// "mooble_PointLightColor[i]".
void BindLights(const Gl::Program& program, const SceneLights& lights, const Bounds& reach);

}  // namespace Engine::Rendering
