#pragma once
// A reference to a catalogued asset by GUID, as configuration objects hold them. A reference
// object loads its asset at most once at a time through the current Engine::Addressables and
// keeps what it loaded until ReleaseAsset (or its destruction) gives it back; code that keys
// loads by reference holds references through std::shared_ptr so that each object keeps its
// identity. Two references are equal when they point at the same asset.
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include "async/task.h"
#include "engine/assets/addressables.h"
#include "engine/assets/any_asset.h"
#include "engine/assets/sprite_data.h"
#include "engine/assets/video_clip.h"
#include "engine/rendering/material.h"

namespace Engine {

class AssetReference {
  public:
    AssetReference() = default;
    explicit AssetReference(std::string guid);
    // A copy points at the same asset but has loaded nothing.
    AssetReference(const AssetReference& other) : _guid(other._guid) {}
    AssetReference& operator=(const AssetReference& other);
    virtual ~AssetReference();

    const std::string& AssetGUID() const { return _guid; }
    // The key the asset system loads it by: the GUID.
    const std::string& RuntimeKey() const { return _guid; }
    bool RuntimeKeyIsValid() const { return IsAssetGuid(_guid); }

    // What this reference loaded, once its load completed; empty otherwise.
    const AnyAsset& Asset() const { return _state->asset; }
    // A load of this reference is running or has completed and was not released.
    bool IsValid() const { return _state->loading || _state->asset; }
    bool IsDone() const { return static_cast<bool>(_state->asset); }

    // Fails with System::InvalidOperationException while IsValid, or as
    // Addressables::LoadAssetAsync does (the reference then holds nothing). A release during
    // the load cancels it.
    template <class T>
    Async::Task<std::shared_ptr<T>> LoadAssetAsync() {
        return Typed<T>(LoadAny(&typeid(T)));
    }
    // Gives back what this reference loaded; nothing happens when it holds nothing.
    void ReleaseAsset();

    // An instance of the referenced template; see Addressables::InstantiateAsync.
    Async::Task<Ref<GameObject>> InstantiateAsync(Ref<Transform> parent = {},
                                                  bool instantiateInWorldSpace = false,
                                                  ComponentHook inject = nullptr) const;

    // "[<guid>]"
    std::string ToString() const { return "[" + _guid + "]"; }

    friend bool operator==(const AssetReference& a, const AssetReference& b) { return a._guid == b._guid; }

  private:
    struct State {
        std::uint64_t generation = 0;
        bool loading = false;
        AnyAsset asset;
        std::weak_ptr<Addressables> loadedBy;
    };

    template <class T>
    static Async::Task<std::shared_ptr<T>> Typed(Async::Task<AnyAsset> load) {
        AnyAsset asset = co_await load;
        co_return asset.As<T>();
    }
    Async::Task<AnyAsset> LoadAny(const std::type_info* type);
    static Async::Task<AnyAsset> RunLoad(std::shared_ptr<State> state, std::shared_ptr<Addressables> system,
                                         std::string key, const std::type_info* type);

    std::string _guid;
    std::shared_ptr<State> _state = std::make_shared<State>();
};

// A reference to an asset of type T.
template <class T>
class AssetReferenceT : public AssetReference {
  public:
    using AssetType = T;
    using AssetReference::AssetReference;
    using AssetReference::LoadAssetAsync;
    Async::Task<std::shared_ptr<T>> LoadAssetAsync() { return AssetReference::LoadAssetAsync<T>(); }
};

using AssetReferenceGameObject = AssetReferenceT<Template>;
using AssetReferenceSprite = AssetReferenceT<SpriteData>;
using AssetReferenceMaterial = AssetReferenceT<Material>;
using AssetReferenceVideoClip = AssetReferenceT<VideoClip>;

}  // namespace Engine
