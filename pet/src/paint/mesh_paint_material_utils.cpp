/*
 * Wraps the paint materials' shader properties in typed calls, so that callers need not know the
 * property ids or how a value is packed. The functions keep no state of their own.
 */
#include "pet/paint/mesh_paint_material_utils.h"

namespace Game::Paint::MeshPaintMaterialUtils {

// A null material is ignored, which lets callers pass on a draw material that may not exist.
void SetPoints(Engine::Material* material, Engine::Vector3 a, Engine::Vector3 b) {
    if (!material) return;
    material->SetVector(P1, {a.x, a.y, a.z, 0});
    material->SetVector(P2, {b.x, b.y, b.z, 0});
}

// The cast gives null both for an empty slot and for a texture of another kind, so one check
// covers both.
std::shared_ptr<Engine::CustomRenderTexture> GetPreRenderTexture(const Engine::Material& material) {
    return std::dynamic_pointer_cast<Engine::CustomRenderTexture>(material.GetTexture(DrawTex));
}

std::shared_ptr<Engine::CustomRenderTexture> GetDrawTexture(const Engine::Material& material) {
    return std::dynamic_pointer_cast<Engine::CustomRenderTexture>(material.GetTexture(Draw));
}

void SetMainColor(Engine::Material& material, Engine::Color color) {
    material.SetColor(ColorProp, color);
}
Engine::Color GetMainColor(const Engine::Material& material) {
    return material.GetColor(ColorProp);
}
void SetComplete(Engine::Material& material, bool isComplete) {
    material.SetInt(Fill, isComplete ? 1 : 0);
}
void SetInnerRadius(Engine::Material& material, float value) {
    material.SetFloat(InnerProp, value);
}
void SetOuterRadius(Engine::Material& material, float value) {
    material.SetFloat(OuterProp, value);
}
void SetSpeed(Engine::Material& material, float value) {
    material.SetFloat(SpeedProp, value);
}

}  // namespace Game::Paint::MeshPaintMaterialUtils
