/*
 * Loads, places and releases the effect prefabs that go with a customization item. LoadBeside runs
 * the effect loads next to another pass and returns containers only if everything succeeded and
 * the token still stands. CreateInstances then puts them under their parents, and Release undoes
 * both steps for one container.
 */
#include "pet/view/customization/visualizers/vfx_effects.h"

#include <exception>

#include "async/when_all.h"
#include "engine/objects/destroy.h"

namespace VfxEffects {

Game::Customization::VfxConfigReferences Find(const Game::Customization::CustomizationProfile& profile,
                                              Game::Customization::CustomizationType type) {
    if (!profile.Vfx) return {};
    const auto entry = profile.Vfx->find(type);
    return entry == profile.Vfx->end() ? Game::Customization::VfxConfigReferences{} : entry->second;
}

Async::Task<std::vector<std::shared_ptr<Container>>> LoadBeside(
    std::shared_ptr<Services::Assets::IAssetsService> assetsService,
    std::vector<std::shared_ptr<Engine::AssetReferenceGameObject>> references, Async::Task<> pass,
    Async::CancellationToken token) {
    std::vector<std::optional<Async::Task<std::shared_ptr<Container>>>> loads;
    for (const auto& reference : references) {
        if (reference && reference->RuntimeKeyIsValid())
            loads.emplace_back(
                assetsService->GetContainer<Engine::AssetReferenceGameObject, Engine::Template>(reference));
        else
            loads.emplace_back();
    }
    std::exception_ptr failure;
    std::vector<std::shared_ptr<Container>> containers(references.size());
    for (std::size_t i = 0; i < loads.size(); ++i) {
        if (!loads[i]) continue;
        // Each load is waited for even after one has failed, so that every container that did
        // arrive can be released below.
        co_await loads[i]->Settled();
        try {
            containers[i] = loads[i]->GetResult();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    co_await pass.Settled();
    try {
        pass.GetResult();
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    // Read after the last wait, so a cancellation during any of the loads counts.
    const bool cancelled = token.IsCancellationRequested();
    if (failure || cancelled) {
        for (auto& container : containers)
            if (container) assetsService->ReleaseContainer(container);
        // A cancelled pass drops its failure and returns nulls, one per reference, so callers can
        // still index the result.
        if (failure && !cancelled) std::rethrow_exception(failure);
        co_return std::vector<std::shared_ptr<Container>>(references.size());
    }
    co_return containers;
}

Async::Task<> CreateInstances(
    std::vector<std::pair<std::shared_ptr<Container>, Engine::Ref<Engine::Transform>>> places,
    Async::CancellationToken token) {
    std::vector<Async::Task<Engine::Ref<Engine::GameObject>>> creating;
    for (auto& [container, parent] : places)
        if (container) creating.push_back(container->CreateInstance(parent, nullptr));
    const auto instances = co_await Async::WhenAll(std::move(creating));
    if (!token.IsCancellationRequested()) co_return;
    // Instances that were finished after the cancellation belong to no current pass.
    for (const auto& instance : instances) Engine::Destroy(instance);
}

void Release(Services::Assets::IAssetsService& assetsService, std::shared_ptr<Container>& container) {
    if (!container) return;
    // The caller's pointer is cleared first, so a second call does nothing. Instances go before
    // their container.
    auto released = std::move(container);
    container = nullptr;
    released->ReleaseInstances(true);
    assetsService.ReleaseContainer(released);
}

}  // namespace VfxEffects
