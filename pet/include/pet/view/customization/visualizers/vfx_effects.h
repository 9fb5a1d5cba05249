#pragma once
// Effect objects that the eye-line and lips visualisers attach beside their material: loaded
// alongside the material pass, kept only by a pass that still applies.
#include <memory>
#include <vector>

#include "async/cancellation.h"
#include "async/task.h"
#include "engine/assets/asset_reference.h"
#include "engine/objects/instantiate.h"
#include "pet/appearance/customization_profile.h"
#include "pet/view/customization/visualizers/material_asset_reference_customization_visualizer.h"

namespace VfxEffects {

using Container =
    Services::Assets::Containers::AssetContainer<Engine::AssetReferenceGameObject, Engine::Template>;

// The look's effects for the part; all unset when it has no entry.
Game::Customization::VfxConfigReferences Find(const Game::Customization::CustomizationProfile& profile,
                                              Game::Customization::CustomizationType type);

// Loads each reference that is set and valid (none in its place otherwise) while `pass` runs,
// and awaits both. When `token` is cancelled by then, or a load or the pass failed, what came
// back is given back again: all none. A live pass's failure is thrown.
Async::Task<std::vector<std::shared_ptr<Container>>> LoadBeside(
    std::shared_ptr<Services::Assets::IAssetsService> assetsService,
    std::vector<std::shared_ptr<Engine::AssetReferenceGameObject>> references, Async::Task<> pass,
    Async::CancellationToken token);

// An instance of each container that is set under the transform beside it, made together; they
// are destroyed again when `token` is cancelled by then (the newer pass released the containers).
Async::Task<> CreateInstances(
    std::vector<std::pair<std::shared_ptr<Container>, Engine::Ref<Engine::Transform>>> places,
    Async::CancellationToken token);

// Destroys the container's instances and hands it back; `container` becomes none.
void Release(Services::Assets::IAssetsService& assetsService, std::shared_ptr<Container>& container);

}  // namespace VfxEffects
