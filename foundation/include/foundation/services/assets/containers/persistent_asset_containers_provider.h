#pragma once
// A per-owner cache of asset containers: one holder per reference with the assets service however
// often and however concurrently the owner asks, all handed back in one call.
//
// A request still waiting for the service when its owner calls ReleaseContainers hands its late
// container straight back and yields none, as do the requests that waited with it.
#include <memory>
#include <unordered_map>

#include "async/completion_source.h"
#include "di/injection.h"
#include "foundation/services/assets/i_assets_service.h"

namespace Services::Assets::Containers {

template <class TRef, class TObject>
class PersistentAssetContainersProvider final
    : public std::enable_shared_from_this<PersistentAssetContainersProvider<TRef, TObject>> {
  public:
    using Inject = Di::Args<IAssetsService>;
    using Container = AssetContainer<TRef, TObject>;

    explicit PersistentAssetContainersProvider(std::shared_ptr<IAssetsService> assetsService)
        : _assetsService(std::move(assetsService)) {}

    Async::Task<std::shared_ptr<Container>> GetContainer(std::shared_ptr<TRef> reference) {
        auto self = this->shared_from_this();
        const TRef* key = reference.get();
        if (auto pending = _loadingTCSMap.find(key); pending != _loadingTCSMap.end()) {
            Async::Task<> loaded = pending->second->Task();
            co_await loaded;
        } else {
            auto entry = std::make_shared<Async::CompletionSource<>>();
            _loadingTCSMap.emplace(key, entry);
            std::shared_ptr<Container> container;
            try {
                container = co_await _assetsService->template GetContainer<TRef, TObject>(reference, {});
            } catch (...) {
                if (auto it = _loadingTCSMap.find(key); it != _loadingTCSMap.end() && it->second == entry)
                    _loadingTCSMap.erase(it);
                entry->TrySetException(std::current_exception());
                throw;
            }
            auto current = _loadingTCSMap.find(key);
            if (current == _loadingTCSMap.end() || current->second != entry) {
                if (container) _assetsService->ReleaseContainer(container);
                entry->TrySetResult();
                co_return nullptr;
            }
            _containersMap[key] = std::move(container);
            entry->TrySetResult();
        }
        auto held = _containersMap.find(key);
        co_return held == _containersMap.end() ? nullptr : held->second;
    }

    void ReleaseContainers() {
        auto containers = std::move(_containersMap);
        _containersMap.clear();
        _loadingTCSMap.clear();
        for (auto& [key, container] : containers)
            if (container) _assetsService->ReleaseContainer(container);
    }

  private:
    std::shared_ptr<IAssetsService> _assetsService;
    std::unordered_map<const TRef*, std::shared_ptr<Container>> _containersMap;
    std::unordered_map<const TRef*, std::shared_ptr<Async::CompletionSource<>>> _loadingTCSMap;
};

}  // namespace Services::Assets::Containers
