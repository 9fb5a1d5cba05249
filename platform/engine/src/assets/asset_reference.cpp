/*
 * Loads one asset by GUID for its holder and gives it back when the holder lets go. The load is a
 * coroutine working on a state held by shared pointer, so it may outlast the reference that began
 * it. A generation counter in that state tells the resumed load whether a release or a newer load
 * has overtaken it.
 */
#include "engine/assets/asset_reference.h"

#include "async/exceptions.h"
#include "engine/log.h"

namespace Engine {

AssetReference::AssetReference(std::string guid) : _guid(std::move(guid)) {}

// Takes over the GUID alone; a loaded asset is not shared, and this reference must load its own.
// Assigning to itself must not release anything.
AssetReference& AssetReference::operator=(const AssetReference& other) {
    if (this != &other) {
        ReleaseAsset();
        _guid = other._guid;
    }
    return *this;
}

AssetReference::~AssetReference() {
    // An exception leaving a destructor would end the program, so it is logged here.
    try {
        ReleaseAsset();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

Async::Task<AnyAsset> AssetReference::LoadAny(const std::type_info* type) {
    if (IsValid())
        return Async::FromException<AnyAsset>(std::make_exception_ptr(
            System::InvalidOperationException("The asset reference " + ToString() +
                                              " is already loaded; release it before loading it again.")));
    Addressables* system = Addressables::Current();
    if (!system)
        return Async::FromException<AnyAsset>(std::make_exception_ptr(System::InvalidOperationException(
            "No asset system exists to load the asset reference " + ToString() + ".")));
    return RunLoad(_state, system->shared_from_this(), _guid, type);
}

// The parameters are taken by value because the coroutine keeps them across the wait, during which
// the reference may be destroyed; the shared pointer keeps the system alive.
Async::Task<AnyAsset> AssetReference::RunLoad(std::shared_ptr<State> state,
                                              std::shared_ptr<Addressables> system, std::string key,
                                              const std::type_info* type) {
    // If this load takes generation 1 and ReleaseAsset then makes it 2, the resumed load sees the
    // difference, gives its asset back and ends as cancelled.
    const std::uint64_t generation = ++state->generation;
    state->loading = true;
    state->loadedBy = system;
    AnyAsset asset;
    try {
        asset = co_await system->LoadAnyAsync(key, type);
    } catch (...) {
        // A newer load may have set the flag again, so an overtaken one leaves it alone.
        if (state->generation == generation) state->loading = false;
        throw;
    }
    if (state->generation != generation) {
        system->Release(asset);
        throw Async::OperationCanceledException();
    }
    state->loading = false;
    state->asset = asset;
    co_return asset;
}

void AssetReference::ReleaseAsset() {
    // Raised even when no asset is held, since that is what cancels a load still under way.
    ++_state->generation;
    _state->loading = false;
    if (!_state->asset) return;
    // The state is emptied before the system is called, so a repeated release finds nothing to
    // give back twice.
    AnyAsset asset = std::move(_state->asset);
    _state->asset = {};
    if (auto system = _state->loadedBy.lock()) system->Release(asset);
}

Async::Task<Ref<GameObject>> AssetReference::InstantiateAsync(Ref<Transform> parent,
                                                              bool instantiateInWorldSpace,
                                                              ComponentHook inject) const {
    Addressables* system = Addressables::Current();
    if (!system)
        return Async::FromException<Ref<GameObject>>(
            std::make_exception_ptr(System::InvalidOperationException(
                "No asset system exists to instantiate the asset reference " + ToString() + ".")));
    // Goes by the GUID and leaves this reference's state alone, so ReleaseAsset does not cover the
    // instances made here.
    return system->InstantiateAsync(_guid, std::move(parent), instantiateInWorldSpace, std::move(inject));
}

}  // namespace Engine
