#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "async/cancellation.h"
#include "di/container.h"
#include "di/injection.h"
#include "engine/assets/addressables.h"
#include "engine/disposable.h"
#include "foundation/services/assets/i_assets_service.h"

namespace Services::Assets {

class AssetsService final : public IAssetsService,
                            public System::IDisposable,
                            public std::enable_shared_from_this<AssetsService> {
  public:
    using Inject = Di::Args<Di::Container>;
    using Interfaces = Di::Interfaces<IAssetsService, System::IDisposable>;

    // The longest wait between two load attempts, in seconds.
    static constexpr int MaxRetryDelay = 60;
    // Attempts of one load before its waiters get the failure.
    static constexpr int MaxLoadAttempts = 5;

    // `diContainer` injects the instances that containers make when their caller gives none.
    explicit AssetsService(std::shared_ptr<Di::Container> diContainer);

    Async::Task<std::shared_ptr<Containers::AssetContainerBase>> GetUntypedContainer(
        std::shared_ptr<Engine::AssetReference> reference, Containers::ContainerKind kind,
        Async::CancellationToken cancellationToken) override;
    void ReleaseUntypedContainer(const std::shared_ptr<Containers::AssetContainerBase>& container) override;
    void UnloadMaterial(const std::shared_ptr<Engine::Material>& material) override;
    Async::Task<std::shared_ptr<Engine::Material>> LoadMaterial(std::string id) override;

    // Releases every loaded asset and source material and stops the loads waiting to retry.
    // Instances that containers still hold are left alone.
    void Dispose() override;

    // Holders of the reference's cached container; none when it is not cached.
    std::optional<int> HoldersOf(const Engine::AssetReference& reference) const;
    bool IsLoading(const Engine::AssetReference& reference) const;

  private:
    using Key = const Engine::AssetReference*;
    struct LoadedMaterial {
        std::shared_ptr<Engine::Material> source;
        std::weak_ptr<Engine::Addressables> loadedBy;
        std::vector<std::shared_ptr<Engine::Material>> copies;
    };

    Async::Task<> PreloadContainer(std::shared_ptr<Engine::AssetReference> reference,
                                   Containers::ContainerKind kind);
    static double RetryDelay(int failures);
    static void ReleaseSource(const LoadedMaterial& loaded);

    std::weak_ptr<Di::Container> _diContainer;
    std::unordered_map<Key, Async::Task<>> _assetsLoadsMap;
    std::unordered_map<Key, std::shared_ptr<Containers::AssetContainerBase>> _assetsContainersCache;
    std::unordered_map<Key, int> _containersRefsCount;
    int _exceptionsCount = 0;
    // In the order the sources were first loaded.
    std::vector<LoadedMaterial> _loadedMaterials;
    Async::CancellationTokenSource _disposeSource;
    bool _disposed = false;
};

}  // namespace Services::Assets
