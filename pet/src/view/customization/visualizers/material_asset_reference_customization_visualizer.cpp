/*
 * Keeps one item material at the front of the renderers' material lists. UpdateView takes the item
 * from the profile and either clears the view or runs ApplyConfig, which loads the asset, copies
 * it, lets Choose colour or replace the copy and hands the result to PutFirst. _currentMaterial
 * remembers what was put there, so the next pass can take out exactly that one.
 */
#include "pet/view/customization/visualizers/material_asset_reference_customization_visualizer.h"

#include <algorithm>

#include "engine/rendering/shader.h"

namespace {

const int kDrawTex = Engine::Shader::PropertyToID("_DrawTex");
const int kMaskTex = Engine::Shader::PropertyToID("_MaskTex");

bool HasTextureProperty(const Engine::Material& material, int id) {
    const auto* property = material.Shader()->FindProperty(id);
    // A texture already set under the id counts even when the shader does not list it as a texture
    // property.
    return (property && property->type == Engine::ShaderPropertyType::Texture) || material.GetTexture(id);
}

}  // namespace

Async::Task<> MaterialAssetReferenceCustomizationVisualizer::UpdateView(bool /*animate*/) {
    const auto item = Profile()[type];
    if (!item) {
        Clear();
        co_return;
    }
    if (auto config = std::dynamic_pointer_cast<const Config>(item)) co_await ApplyConfig(std::move(config));
}

Async::Task<> MaterialAssetReferenceCustomizationVisualizer::ApplyConfig(
    std::shared_ptr<const Config> config) {
    const auto token = RestartPass(cancellationTokenSource);
    if (!co_await LoadInPass(config, token)) co_return;
    PutFirst(Choose(*config, CopyOfHeld()));
}

// An entry in Materials wins over one in Colors. The result is null when there is no copy and no
// drawable palette material applies.
std::shared_ptr<Engine::Material> MaterialAssetReferenceCustomizationVisualizer::Choose(
    const Config& config, const std::shared_ptr<Engine::Material>& copy) const {
    const auto& profile = Profile();
    if (profile.Materials) {
        const auto entry = profile.Materials->find(config.Id());
        if (entry != profile.Materials->end() && entry->second.second) {
            const auto& chosen = entry->second.second;
            if (HasTextureProperty(*chosen, kDrawTex)) {
                // A drawable palette material is used as it is and shows the item's painted layer.
                if (copy) {
                    chosen->SetTexture(kDrawTex, copy->GetTexture(kDrawTex));
                    chosen->SetTexture(kMaskTex, copy->GetTexture(kMaskTex));
                }
                return chosen;
            }
            // A palette material without the drawing texture lends only its colour; the item's own
            // material stays.
            if (copy) copy->SetColor(chosen->Color());
            return copy;
        }
    }
    if (profile.Colors && copy) {
        // The paint colour of a drawable item and the main colour are both "_Color".
        const auto colour = profile.Colors->find(config.Id());
        if (colour != profile.Colors->end()) copy->SetColor(colour->second);
    }
    return copy;
}

// With A current, a list of [A, B] becomes [C, B] for a new C, and [B] for null.
void MaterialAssetReferenceCustomizationVisualizer::PutFirst(std::shared_ptr<Engine::Material> material) {
    for (const auto& renderer : _renderers) {
        if (!renderer) continue;
        auto materials = renderer->SharedMaterials();
        if (_currentMaterial) {
            const auto previous = std::find(materials.begin(), materials.end(), _currentMaterial);
            if (previous != materials.end()) materials.erase(previous);
        }
        if (material) materials.insert(materials.begin(), material);
        renderer->SetSharedMaterials(std::move(materials));
    }
    // Changed only after the loop, since every renderer has to be searched for the old material.
    _currentMaterial = std::move(material);
}

std::shared_ptr<Engine::Material> MaterialAssetReferenceCustomizationVisualizer::CopyOfHeld() const {
    if (!_assetContainer || !_assetContainer->Asset()) return nullptr;
    // Colours are set on this copy, so the loaded asset keeps its own.
    return std::make_shared<Engine::Material>(*_assetContainer->Asset());
}

void MaterialAssetReferenceCustomizationVisualizer::Clear() {
    cancellationTokenSource.Cancel();
    PutFirst(nullptr);
    ReleaseVfx();
}

void MaterialAssetReferenceCustomizationVisualizer::Unload() {
    AssetReferenceCustomizationVisualizerT::Unload();
    ReleaseVfx();
}
