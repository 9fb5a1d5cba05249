#pragma once
// The shader properties of painting: on a painted part's material ("_DrawTex", "_Fill", "_Color",
// with "_MaskTex" read by the pet view), on its painted layer's update material ("_Draw") and on
// the brush (the draw material: "_Point1", "_Point2", "_Inner", "_Outer", "_Speed", "_Color").
// Segment points are texture coordinates with z 0; (-1, -1, -1) at both ends is no segment.
#include <memory>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/rendering/custom_render_texture.h"
#include "engine/rendering/material.h"
#include "engine/rendering/shader.h"

namespace Game::Paint::MeshPaintMaterialUtils {

inline const int DrawTex = Engine::Shader::PropertyToID("_DrawTex");
inline const int Draw = Engine::Shader::PropertyToID("_Draw");
inline const int Fill = Engine::Shader::PropertyToID("_Fill");
inline const int P1 = Engine::Shader::PropertyToID("_Point1");
inline const int P2 = Engine::Shader::PropertyToID("_Point2");
inline const int InnerProp = Engine::Shader::PropertyToID("_Inner");
inline const int OuterProp = Engine::Shader::PropertyToID("_Outer");
inline const int SpeedProp = Engine::Shader::PropertyToID("_Speed");
inline const int ColorProp = Engine::Shader::PropertyToID("_Color");

inline constexpr Engine::Vector3 kNoPoint{-1, -1, -1};

// Does nothing without a material.
void SetPoints(Engine::Material* material, Engine::Vector3 a, Engine::Vector3 b);
// The material's "_DrawTex" / "_Draw" when it is a custom render texture, else none.
std::shared_ptr<Engine::CustomRenderTexture> GetPreRenderTexture(const Engine::Material& material);
std::shared_ptr<Engine::CustomRenderTexture> GetDrawTexture(const Engine::Material& material);
void SetMainColor(Engine::Material& material, Engine::Color color);
Engine::Color GetMainColor(const Engine::Material& material);
void SetComplete(Engine::Material& material, bool isComplete);
void SetInnerRadius(Engine::Material& material, float value);
void SetOuterRadius(Engine::Material& material, float value);
void SetSpeed(Engine::Material& material, float value);

}  // namespace Game::Paint::MeshPaintMaterialUtils
