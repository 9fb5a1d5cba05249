#pragma once
// Visualisers whose item is one asset loaded by reference, and the family among them whose item
// is a material put first on some of the pet's own renderers (body, eyes, eye line, lips). Each
// pass cancels the previous one, so only the latest wish changes the renderers.
#include <memory>
#include <vector>

#include "async/cancellation.h"
#include "async/task.h"
#include "engine/objects/ref.h"
#include "engine/rendering/material.h"
#include "engine/rendering/renderer.h"
#include "foundation/services/assets/i_assets_service.h"
#include "pet/appearance/customization_item_configs.h"
#include "pet/view/customization/visualizers/asset_reference_customization_visualizer.h"

// One asset held per item (C++ cannot give a class and a template one name, hence the T).
template <class TRef, class TAsset>
class AssetReferenceCustomizationVisualizerT : public AssetReferenceCustomizationVisualizer {
  public:
    using Config = Game::Customization::LoadableCustomizationItemConfigT<TRef>;
    using Container = Services::Assets::Containers::AssetContainer<TRef, TAsset>;

    void SetAssetsService(std::shared_ptr<Services::Assets::IAssetsService> assetsService) {
        _assetsService = std::move(assetsService);
    }
    // Makes the item's asset the held one; nothing is kept when `cancellationToken` is cancelled
    // by the time the asset arrives.
    virtual Async::Task<> Load(std::shared_ptr<const Config> config,
                               Async::CancellationToken cancellationToken);
    // Hands the held container back.
    virtual void Unload();
    bool IsLoaded(const std::shared_ptr<const Config>& config) const;

    const std::shared_ptr<Container>& AssetContainer() const { return _assetContainer; }
    const std::shared_ptr<const Config>& CurrentConfig() const { return _currentConfig; }
    void SetCurrentConfig(std::shared_ptr<const Config> config) { _currentConfig = std::move(config); }

  protected:
    void OnDestroy() override { Unload(); }

    std::shared_ptr<Services::Assets::IAssetsService> _assetsService;
    std::shared_ptr<Container> _assetContainer;
    std::shared_ptr<const Config> _currentConfig;
};

class MaterialAssetReferenceCustomizationVisualizer
    : public AssetReferenceCustomizationVisualizerT<Engine::AssetReferenceMaterial, Engine::Material> {
  public:
    Async::Task<> UpdateView(bool animate) override;
    // A material part is not hidden with the other parts.
    void Show() override {}
    void Hide() override {}
    // One pass: loads the item's material and puts it first on the renderers.
    virtual Async::Task<> ApplyConfig(std::shared_ptr<const Config> config);
    // Cancels the pass in progress and takes CurrentMaterial off the renderers.
    void Clear();

    const std::shared_ptr<Engine::Material>& CurrentMaterial() const { return _currentMaterial; }
    void SetRenderers(std::vector<Engine::Ref<Engine::Renderer>> renderers) {
        _renderers = std::move(renderers);
    }
    const std::vector<Engine::Ref<Engine::Renderer>>& Renderers() const { return _renderers; }

  protected:
    std::vector<Engine::Ref<Engine::Renderer>> _renderers;
    std::shared_ptr<Engine::Material> _currentMaterial;
    Async::CancellationTokenSource cancellationTokenSource;
};
