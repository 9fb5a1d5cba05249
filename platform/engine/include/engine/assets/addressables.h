#pragma once
// The asset system: loads catalogued assets by address or GUID through an asset source, shares
// one load and one object per asset however many ask, counts who holds it and unloads it when the
// last holder releases it. Object templates can be instantiated straight from their key; such an
// instance holds the template until it is destroyed.
//
// The newest system is the current one (asset references load through it) until it is destroyed.
// It is owned by a std::shared_ptr, which its loads keep alive while they run.
//
//     auto assets = std::make_shared<Engine::Addressables>(catalog,
//     std::make_shared<Engine::FileAssetSource>()); auto material = co_await
//     assets->LoadAssetAsync<Engine::Material>("Materials/Lips/Red");
//     ...
//     assets->Release(material);
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "async/task.h"
#include "engine/assets/any_asset.h"
#include "engine/assets/asset_catalog.h"
#include "engine/assets/asset_source.h"
#include "engine/exceptions.h"
#include "engine/objects/instantiate.h"

namespace Engine {

// A key that the catalogue does not hold, or that names an asset of another type.
class InvalidKeyException : public System::Exception {
  public:
    using System::Exception::Exception;
};

class Addressables final : public std::enable_shared_from_this<Addressables> {
  public:
    Addressables(std::shared_ptr<const AssetCatalog> catalog, std::shared_ptr<IAssetSource> source);
    ~Addressables();
    Addressables(const Addressables&) = delete;
    Addressables& operator=(const Addressables&) = delete;

    static Addressables* Current();
    // Throws System::InvalidOperationException when there is none.
    static Addressables& RequireCurrent();

    const AssetCatalog& Catalog() const { return *_catalog; }

    // Counts one holder once loaded. Fails with InvalidKeyException for an unknown key or an asset
    // that is not a T, or with the source's failure (nothing is counted then, and the next load
    // tries again).
    template <class T>
    Async::Task<std::shared_ptr<T>> LoadAssetAsync(std::string key) {
        return Typed<T>(LoadAnyAsync(std::move(key), &typeid(T)));
    }
    // `type` null: any type.
    Async::Task<AnyAsset> LoadAnyAsync(std::string key, const std::type_info* type = nullptr);

    // Gives back one holder of a loaded asset; the last one unloads it. Throws
    // System::InvalidOperationException for an asset this system does not hold.
    void Release(const AnyAsset& asset);
    template <class T>
    void Release(const std::shared_ptr<T>& asset) {
        Release(AnyAsset(asset));
    }

    // Loads the template (one holder, given back when the instance is destroyed) and instantiates
    // it under `parent` (none: a root of the active scene), in local space unless
    // `instantiateInWorldSpace`; `inject` sees every component before it wakes. Fails with
    // MissingReferenceException when the parent was destroyed during the load.
    Async::Task<Ref<GameObject>> InstantiateAsync(std::string key, Ref<Transform> parent = {},
                                                  bool instantiateInWorldSpace = false,
                                                  ComponentHook inject = nullptr);
    // Destroys an instance made by InstantiateAsync (at the end of the frame); false, and nothing
    // done, for any other object.
    bool ReleaseInstance(GameObject& instance);

    // Holders of the asset (0 when it is not loaded).
    int ReferenceCount(std::string_view key) const;
    bool IsLoaded(std::string_view key) const;

  private:
    struct Slot {
        AnyAsset asset;
        int count = 0;
        // The load in flight, shared by everyone who asks meanwhile.
        std::optional<Async::Task<AnyAsset>> loading;
    };

    template <class T>
    static Async::Task<std::shared_ptr<T>> Typed(Async::Task<AnyAsset> load) {
        AnyAsset asset = co_await load;
        co_return asset.As<T>();
    }
    Async::Task<AnyAsset> RunLoad(AssetLocation location);
    const AssetEntry& Resolve(const std::string& key) const;
    void OnInstanceDestroyed(const Object* instance);

    std::shared_ptr<const AssetCatalog> _catalog;
    std::shared_ptr<IAssetSource> _source;
    // By GUID.
    std::unordered_map<std::string, Slot> _slots;
    // Live instances and the template each holds.
    std::unordered_map<const Object*, AnyAsset> _instances;
    Addressables* _previous = nullptr;
};

}  // namespace Engine
