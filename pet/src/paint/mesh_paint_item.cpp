/*
 * Paints strokes into a render texture by giving its draw material a line segment in UV space and
 * asking the texture to update. SetupFromMaterial connects the draw texture to the material's
 * pre-render texture and initialises both; Paint then joins a hit to the one before it. The
 * segment is reset to kNoPoint on setup, on a change of target and on destruction.
 */
#include "pet/paint/mesh_paint_item.h"

#include "pet/paint/mesh_paint_material_utils.h"

namespace Game::Paint {

namespace Utils = MeshPaintMaterialUtils;

namespace {
// Compared with a squared length, so 1e-10 stands for a UV distance of 0.00001 from the origin.
constexpr float kNoPreviousPoint = 1e-10f;
constexpr auto kDepthStencil = Engine::DepthStencilFormat::D32_SFloat_S8_UInt;
}  // namespace

void MeshPaintItem::SetupFromMaterial(const std::shared_ptr<Engine::Material>& material) {
    auto pre = material ? Utils::GetPreRenderTexture(*material) : nullptr;
    if (pre && pre->Material()) pre->Material()->SetTexture(Utils::Draw, drawRenderTexture);
    finalRenderTexture = pre;
    Utils::SetPoints(DrawMaterial(), Utils::kNoPoint, Utils::kNoPoint);
    for (auto* texture : {drawRenderTexture.get(), finalRenderTexture.get()}) {
        if (!texture) continue;
        // Chosen before Initialize so that the texture is set up with this format.
        texture->SetDepthStencilFormat(kDepthStencil);
        texture->Initialize();
    }
    _activeMaterial = material;
}

void MeshPaintItem::Paint(const Engine::RaycastHit& hit) {
    const Engine::Vector2 uv = hit.textureCoord;
    // A first hit has no predecessor and gives a segment of zero length. If (0.20, 0.30) is
    // followed by (0.25, 0.30), the segment runs between the two, so a fast move leaves no gap.
    const Engine::Vector2 start = _prevUV.SqrMagnitude() < kNoPreviousPoint ? uv : _prevUV;
    Utils::SetPoints(DrawMaterial(), start, uv);
    _prevUV = uv;
    if (drawRenderTexture) drawRenderTexture->Update(1);
}

void MeshPaintItem::SetActiveColor(Engine::Color color) {
    if (auto* draw = DrawMaterial()) Utils::SetMainColor(*draw, color);
    if (_activeMaterial) Utils::SetMainColor(*_activeMaterial, color);
}

void MeshPaintItem::SetComplete(bool isComplete) {
    if (_activeMaterial) Utils::SetComplete(*_activeMaterial, isComplete);
}

void MeshPaintItem::SetMainColor(Engine::Material* material, Engine::Color color) {
    if (material) Utils::SetMainColor(*material, color);
}

Engine::Color MeshPaintItem::GetMainColor(const Engine::Material& material) const {
    return Utils::GetMainColor(material);
}

void MeshPaintItem::SetDrawTarget(std::shared_ptr<Engine::CustomRenderTexture> target) {
    drawRenderTexture = std::move(target);
    Utils::SetPoints(DrawMaterial(), Utils::kNoPoint, Utils::kNoPoint);
}

void MeshPaintItem::OnDestroy() {
    Utils::SetPoints(DrawMaterial(), Utils::kNoPoint, Utils::kNoPoint);
}

}  // namespace Game::Paint
