#pragma once
// The single owner of the assets the app loads by reference: one shared, counted container per
// reference object, and private copies of materials.
#include <memory>
#include <string>

#include "async/cancellation.h"
#include "async/task.h"
#include "engine/assets/material.h"
#include "foundation/services/assets/containers/asset_container.h"

namespace Services::Assets {

class IAssetsService {
  public:
    virtual ~IAssetsService() = default;

    // The reference's shared container, its asset loaded first when needed (a load in flight is
    // shared); counts one holder. None when `cancellationToken` was cancelled by the end of the
    // wait (nothing is counted then), or when the container was made with other type arguments.
    // Fails once the load has failed for good.
    template <class TRef, class TObject>
    Async::Task<std::shared_ptr<Containers::AssetContainer<TRef, TObject>>> GetContainer(
        std::shared_ptr<TRef> reference, Async::CancellationToken cancellationToken = {}) {
        return Typed<TRef, TObject>(GetUntypedContainer(std::move(reference),
                                                        Containers::ContainerKind::Of<TRef, TObject>(),
                                                        std::move(cancellationToken)));
    }
    // Gives back one holder; the asset goes with its last holder and last instance.
    template <class TRef, class TObject>
    void ReleaseContainer(const std::shared_ptr<Containers::AssetContainer<TRef, TObject>>& container) {
        ReleaseUntypedContainer(container);
    }
    // Gives back a copy made by LoadMaterial; any other material is ignored.
    virtual void UnloadMaterial(const std::shared_ptr<Engine::Material>& material) = 0;
    // A new copy of the material with this asset key (address or GUID) for each call.
    virtual Async::Task<std::shared_ptr<Engine::Material>> LoadMaterial(std::string id) = 0;

    // The forms the typed operations go through.
    virtual Async::Task<std::shared_ptr<Containers::AssetContainerBase>> GetUntypedContainer(
        std::shared_ptr<Engine::AssetReference> reference, Containers::ContainerKind kind,
        Async::CancellationToken cancellationToken) = 0;
    virtual void ReleaseUntypedContainer(
        const std::shared_ptr<Containers::AssetContainerBase>& container) = 0;

  private:
    template <class TRef, class TObject>
    static Async::Task<std::shared_ptr<Containers::AssetContainer<TRef, TObject>>> Typed(
        Async::Task<std::shared_ptr<Containers::AssetContainerBase>> getting) {
        auto container = co_await getting;
        co_return std::dynamic_pointer_cast<Containers::AssetContainer<TRef, TObject>>(std::move(container));
    }
};

}  // namespace Services::Assets
