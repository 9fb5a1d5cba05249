#pragma once
// The paintable object: strokes go as segments between texture coordinates of ray hits into the
// draw render texture (whose update material is the brush); the painted part's material shows
// them through the custom render texture in its "_DrawTex", which follows the draw texture.
#include <memory>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/objects/component.h"
#include "engine/physics/collider.h"
#include "engine/rendering/custom_render_texture.h"
#include "engine/rendering/material.h"

namespace Game::Paint {

class MeshPaintItem : public Engine::Behaviour {
  public:
    // Makes `material` the one being painted and starts both textures afresh, so earlier strokes
    // are gone.
    void SetupFromMaterial(const std::shared_ptr<Engine::Material>& material);
    // One segment from the previous point of the stroke to the hit's texture coordinate (a
    // zero-length one at the first point).
    void Paint(const Engine::RaycastHit& hit);
    void SetActiveColor(Engine::Color color);
    void SetComplete(bool isComplete);
    void SetMainColor(Engine::Material* material, Engine::Color color);
    Engine::Color GetMainColor(const Engine::Material& material) const;
    void SetDrawTarget(std::shared_ptr<Engine::CustomRenderTexture> target);
    // Ends the stroke: the next point starts a new one.
    void Stop() { _prevUV = {}; }

    // Template field: the draw render texture, its update material the brush.
    void SetDrawRenderTexture(std::shared_ptr<Engine::CustomRenderTexture> texture) {
        drawRenderTexture = std::move(texture);
    }
    const std::shared_ptr<Engine::CustomRenderTexture>& DrawRenderTexture() const {
        return drawRenderTexture;
    }
    const std::shared_ptr<Engine::CustomRenderTexture>& FinalRenderTexture() const {
        return finalRenderTexture;
    }
    const std::shared_ptr<Engine::Material>& ActiveMaterial() const { return _activeMaterial; }

  protected:
    void OnDestroy() override;

  private:
    Engine::Material* DrawMaterial() const {
        return drawRenderTexture ? drawRenderTexture->Material().get() : nullptr;
    }

    std::shared_ptr<Engine::CustomRenderTexture> drawRenderTexture;
    std::shared_ptr<Engine::CustomRenderTexture> finalRenderTexture;
    Engine::Vector2 _prevUV{};
    std::shared_ptr<Engine::Material> _activeMaterial;
};

}  // namespace Game::Paint
