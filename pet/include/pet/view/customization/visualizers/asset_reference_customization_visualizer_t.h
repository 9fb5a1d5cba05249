#pragma once
// Visualisers whose item is one asset loaded by reference: the visualiser holds the item's shared
// container until another item is loaded or the component is destroyed. (C++ cannot give a class
// and a template one name, hence the T.)
#include <exception>
#include <memory>

#include "async/cancellation.h"
#include "async/task.h"
#include "di/container.h"
#include "di/scene_loader.h"
#include "foundation/services/assets/i_assets_service.h"
#include "pet/appearance/customization_item_configs.h"
#include "pet/view/customization/visualizers/asset_reference_customization_visualizer.h"

template <class TRef, class TAsset>
class AssetReferenceCustomizationVisualizerT : public AssetReferenceCustomizationVisualizer,
                                               public Di::IInjectable {
  public:
    using Config = Game::Customization::LoadableCustomizationItemConfigT<TRef>;
    using Container = Services::Assets::Containers::AssetContainer<TRef, TAsset>;

    void Inject(Di::Container& container) override {
        _assetsService = container.Resolve<Services::Assets::IAssetsService>();
    }
    void SetAssetsService(std::shared_ptr<Services::Assets::IAssetsService> assetsService) {
        _assetsService = std::move(assetsService);
    }

    // Makes the item's asset the held one. Nothing is kept when `cancellationToken` is cancelled
    // by the time the asset arrives; fails when the asset cannot be loaded.
    virtual Async::Task<> Load(std::shared_ptr<const Config> config,
                               Async::CancellationToken cancellationToken);
    // Hands the held container back.
    virtual void Unload();
    bool IsLoaded(const std::shared_ptr<const Config>& config) const {
        return _assetContainer && config == _currentConfig;
    }

    const std::shared_ptr<Container>& AssetContainer() const { return _assetContainer; }
    const std::shared_ptr<const Config>& CurrentConfig() const { return _currentConfig; }
    void SetCurrentConfig(std::shared_ptr<const Config> config) { _currentConfig = std::move(config); }

  protected:
    void OnDestroy() override { Unload(); }

    // Load for a pass that `token` guards: false when the pass was superseded meanwhile, whose
    // failed load is then nobody's concern; a live pass's failure is thrown.
    Async::Task<bool> LoadInPass(std::shared_ptr<const Config> config, Async::CancellationToken token);

    // Cancels the pass `source` guards and starts the next one, which the component's destruction
    // cancels too.
    Async::CancellationToken RestartPass(Async::CancellationTokenSource& source) {
        source.Cancel();
        // Drops its link to the destroy token, which would otherwise gather one per pass.
        source.Dispose();
        source = Async::CancellationTokenSource::CreateLinkedTokenSource({DestroyCancellationToken()});
        return source.Token();
    }

    std::shared_ptr<Services::Assets::IAssetsService> _assetsService;
    std::shared_ptr<Container> _assetContainer;
    std::shared_ptr<const Config> _currentConfig;
};

template <class TRef, class TAsset>
Async::Task<> AssetReferenceCustomizationVisualizerT<TRef, TAsset>::Load(
    std::shared_ptr<const Config> config, Async::CancellationToken cancellationToken) {
    if (IsLoaded(config)) co_return;
    if (_currentConfig) Unload();
    // The component may be gone when the load ends (its passes are then cancelled): keep what
    // the tail needs.
    auto assetsService = _assetsService;
    auto container = co_await assetsService->template GetContainer<TRef, TAsset>(config->AssetReference(),
                                                                                 cancellationToken);
    if (cancellationToken.IsCancellationRequested()) {
        if (container) assetsService->ReleaseContainer(container);
        co_return;
    }
    // Overlapping loads finish in any order; the later one replaces what the earlier one kept.
    if (_assetContainer) assetsService->ReleaseContainer(_assetContainer);
    _assetContainer = std::move(container);
    _currentConfig = std::move(config);
}

template <class TRef, class TAsset>
void AssetReferenceCustomizationVisualizerT<TRef, TAsset>::Unload() {
    if (!_assetContainer) return;
    auto container = std::move(_assetContainer);
    _assetContainer = nullptr;
    _currentConfig = nullptr;
    _assetsService->ReleaseContainer(container);
}

template <class TRef, class TAsset>
Async::Task<bool> AssetReferenceCustomizationVisualizerT<TRef, TAsset>::LoadInPass(
    std::shared_ptr<const Config> config, Async::CancellationToken token) {
    auto loading = Load(std::move(config), token);
    co_await loading.Settled();
    if (!token.IsCancellationRequested()) {
        loading.GetResult();
        co_return true;
    }
    try {
        loading.GetResult();
    } catch (...) {
        // Superseded: the newer pass reports its own outcome.
    }
    co_return false;
}
