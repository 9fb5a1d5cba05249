#pragma once
// The family of visualisers whose item is a material put first on some of the pet's own renderers
// (body, eyes, eye line, lips). Each pass cancels the previous one, so only the latest wish
// changes the renderers.
#include <memory>
#include <vector>

#include "async/cancellation.h"
#include "async/task.h"
#include "engine/assets/asset_reference.h"
#include "engine/objects/ref.h"
#include "engine/rendering/material.h"
#include "engine/rendering/renderer.h"
#include "pet/view/customization/visualizers/asset_reference_customization_visualizer_t.h"

class MaterialAssetReferenceCustomizationVisualizer
    : public AssetReferenceCustomizationVisualizerT<Engine::AssetReferenceMaterial, Engine::Material> {
  public:
    // Applies the look's material item for the part, or clears the part when the look has none.
    Async::Task<> UpdateView(bool animate) override;
    // A material part is not hidden with the other parts.
    void Show() override {}
    void Hide() override {}
    // One pass: loads the item's material and puts a copy of it (or the look's own drawable
    // material) first on the renderers. Fails when the material cannot be loaded.
    virtual Async::Task<> ApplyConfig(std::shared_ptr<const Config> config);
    // Cancels the pass in progress, takes CurrentMaterial off the renderers and removes the
    // part's effects; the material stays loaded.
    void Clear();

    // What the last pass put first on the renderers; the next pass or Clear takes it off.
    const std::shared_ptr<Engine::Material>& CurrentMaterial() const { return _currentMaterial; }
    void SetRenderers(std::vector<Engine::Ref<Engine::Renderer>> renderers) {
        _renderers = std::move(renderers);
    }
    const std::vector<Engine::Ref<Engine::Renderer>>& Renderers() const { return _renderers; }

    // Releases the part's effect objects; parts without effects have none.
    virtual void ReleaseVfx() {}
    // The held material and the effects go.
    void Unload() override;

  protected:
    // Takes CurrentMaterial off every renderer, puts `material` first (when there is one) and
    // makes it CurrentMaterial.
    void PutFirst(std::shared_ptr<Engine::Material> material);
    // A new copy of the held material; none when none is held.
    std::shared_ptr<Engine::Material> CopyOfHeld() const;

    std::vector<Engine::Ref<Engine::Renderer>> _renderers;
    std::shared_ptr<Engine::Material> _currentMaterial;
    Async::CancellationTokenSource cancellationTokenSource;

  private:
    // The look's material for the item, or `copy` coloured as the look asks.
    std::shared_ptr<Engine::Material> Choose(const Config& config,
                                             const std::shared_ptr<Engine::Material>& copy) const;
};
