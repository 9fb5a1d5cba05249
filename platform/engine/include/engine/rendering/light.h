#pragma once
// Lights of the scene. The renderer lights with the first enabled directional light (in order of
// enabling): its colour times its intensity, shining along its transform's forward axis.
#include <vector>

#include "engine/math/color.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"

namespace Engine {

enum class LightType { Directional, Point };

class Light final : public Cloneable<Light> {
  public:
    Light() = default;
    Light(const Light&) = default;

    LightType Type() const noexcept { return _type; }
    void SetType(LightType type) noexcept { _type = type; }
    Engine::Color Color() const noexcept { return _color; }
    void SetColor(Engine::Color color) noexcept { _color = color; }
    float Intensity() const noexcept { return _intensity; }
    void SetIntensity(float intensity) noexcept { _intensity = intensity; }
    // Point lights: how far they reach, in world units.
    float Range() const noexcept { return _range; }
    void SetRange(float range) noexcept { _range = range; }

    // The enabled lights in order of enabling.
    static std::vector<Ref<Light>> AllEnabled();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    LightType _type = LightType::Directional;
    Engine::Color _color = Engine::Color::White();
    float _intensity = 1;
    float _range = 10;
};

}  // namespace Engine
