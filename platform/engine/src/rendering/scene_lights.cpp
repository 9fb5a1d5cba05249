/*
 * Collects the enabled lights of the scene and passes the ones that matter to a shader program.
 * GatherLights takes a snapshot that can serve many draws; BindLights then picks, for each draw,
 * the point lights that reach the object's box. It sets uniforms with glUniform calls, which act
 * on the current program, so the program passed in must already be in use.
 */
#include "rendering/scene_lights.h"

#include <algorithm>

#include "engine/objects/transform.h"
#include "engine/rendering/light.h"

namespace Engine::Rendering {

SceneLights GatherLights() {
    SceneLights lights;
    bool directional = false;
    for (const auto& light : Light::AllEnabled()) {
        const Color color = light->Color() * light->Intensity();
        if (light->Type() == LightType::Point) {
            // A point light without a positive range reaches nothing and is dropped here.
            if (light->Range() > 0)
                lights.points.push_back({light->Transform().Position(), light->Range(), color});
        } else if (!directional) {
            // Every type other than Point is treated as directional, and the first one listed
            // wins. A light shines along its forward axis, so the way towards it is the reverse.
            lights.towardsLight = -light->Transform().Forward();
            lights.lightColor = color;
            directional = true;
        }
    }
    return lights;
}

namespace {
// Clamps the point to the box to find the nearest point in it. For a box from -1 to 1 and a point
// at (3, 0, 0) that is (1, 0, 0), giving 4; a point inside gives 0.
float SqrDistance(const Bounds& box, Vector3 point) {
    const Vector3 nearest = Vector3::Min(Vector3::Max(point, box.Min()), box.Max());
    return (nearest - point).SqrMagnitude();
}
}  // namespace

void BindLights(const Gl::Program& program, const SceneLights& lights, const Bounds& reach) {
    const Vector3 toLight = lights.towardsLight;
    const Color color = lights.lightColor;
    glUniform4f(program.Location("mooble_LightDirection"), toLight.x, toLight.y, toLight.z, 0);
    glUniform4f(program.Location("mooble_LightColor"), color.r, color.g, color.b, color.a);
    const GLint count = program.Location("mooble_PointLightCount");
    // A negative location means the program has no such uniform, so the choice of point lights can
    // be skipped.
    if (count < 0) return;

    struct Near {
        const PointLightSource* light;
        float sqrDistance;
    };
    std::vector<Near> near;
    for (const auto& light : lights.points) {
        const float d = SqrDistance(reach, light.position);
        // Compares squares to save a root. At a squared distance of 4, a range of 2 just fails and
        // a range of 2.5 passes.
        if (d < light.range * light.range) near.push_back({&light, d});
    }
    // Several lights may contain the box and all have distance 0. A stable sort keeps those in
    // gathered order, so the same ones are chosen while the order of the lights stays the same.
    std::stable_sort(near.begin(), near.end(),
                     [](const Near& a, const Near& b) { return a.sqrDistance < b.sqrDistance; });
    const auto used = std::min<std::size_t>(near.size(), kMaxPointLights);
    // Zeroed because all kMaxPointLights entries are uploaded below, whatever the number in use;
    // the unused ones then hold zeros and not values left from an earlier draw.
    float positions[kMaxPointLights * 4] = {}, colors[kMaxPointLights * 4] = {};
    for (std::size_t i = 0; i < used; ++i) {
        const PointLightSource& light = *near[i].light;
        float* p = positions + i * 4;
        float* c = colors + i * 4;
        p[0] = light.position.x, p[1] = light.position.y, p[2] = light.position.z, p[3] = light.range;
        c[0] = light.color.r, c[1] = light.color.g, c[2] = light.color.b, c[3] = light.color.a;
    }
    glUniform1i(count, static_cast<GLint>(used));
    glUniform4fv(program.Location("mooble_PointLightPosition[0]"), kMaxPointLights, positions);
    glUniform4fv(program.Location("mooble_PointLightColor[0]"), kMaxPointLights, colors);
}

}  // namespace Engine::Rendering
