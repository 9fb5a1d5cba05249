#pragma once
// Visualisers whose items are separate part objects: each target slot loads its item's object
// template through its own load queue, makes one instance under the target and grows it in; the
// look's material and colour for the item go on the part objects' renderers.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/task.h"
#include "di/container.h"
#include "di/scene_loader.h"
#include "engine/assets/asset_reference.h"
#include "engine/math/color.h"
#include "engine/objects/game_object.h"
#include "engine/objects/instantiate.h"
#include "engine/objects/ref.h"
#include "engine/rendering/material.h"
#include "engine/rendering/renderer.h"
#include "foundation/services/assets/containers/asset_container.h"
#include "foundation/services/assets/i_assets_service.h"
#include "pet/view/customization/visualizers/addressable_load_queue.h"
#include "pet/view/customization/visualizers/asset_reference_customization_visualizer.h"
#include "tween/ease.h"

namespace Game::Mooble::View::Customization::Visualizers {

class PrefabsCustomizationVisualizer : public AssetReferenceCustomizationVisualizer, public Di::IInjectable {
  public:
    using Reference = std::shared_ptr<Engine::AssetReferenceGameObject>;
    using TemplateContainer =
        Services::Assets::Containers::AssetContainer<Engine::AssetReferenceGameObject, Engine::Template>;
    using MaterialContainer =
        Services::Assets::Containers::AssetContainer<Engine::AssetReferenceMaterial, Engine::Material>;
    using Instance = Engine::Ref<Engine::GameObject>;

    static constexpr float AppearDuration = 0.35f;
    static constexpr float DisappearDuration = 0.25f;

    void Inject(Di::Container& container) override;
    void Construct(std::shared_ptr<Services::Assets::IAssetsService> assetsService,
                   std::shared_ptr<Di::Container> diContainer);

    Async::Task<> UpdateView(bool animate) override;
    void Show() override;
    void Hide() override;

    virtual std::vector<Engine::Ref<Engine::Transform>> TargetTransforms() = 0;
    // Index-aligned with TargetTransforms; none keeps a slot empty.
    virtual std::vector<Reference> PrefabsReferences() = 0;
    virtual std::optional<Tween::Ease> AppearEase() const { return Tween::Ease::OutBack; }
    virtual std::optional<Tween::Ease> DisappearEase() const { return Tween::Ease::InOutBack; }

    void EnqueueLoadReference(Reference reference, Engine::Ref<Engine::Transform> target, int index);
    Async::Task<> LoadReference(Reference reference, Engine::Ref<Engine::Transform> target, int index,
                                bool animated);
    void UnloadAssetContainer(int index, bool animated);

    virtual void InitializeVisualizer();
    virtual void InitializeItem(Instance instance);
    virtual void ApplyMaterial(Instance instance, std::shared_ptr<Engine::Material> material);
    virtual void ApplyColor(Instance instance, std::optional<Engine::Color> colour);

    void ShowObjects(bool animated, float duration);
    void HideObjects(bool animated, float duration);

    const std::vector<Reference>& AppliedPrefabsReferences() const { return _appliedPrefabsReferences; }
    const std::vector<std::shared_ptr<TemplateContainer>>& PrefabsContainers() const {
        return _prefabsContainers;
    }
    // The part object of each slot; a released one reads as absent.
    const std::vector<Instance>& Instances() const { return instances; }
    const std::vector<Engine::Ref<Engine::Renderer>>& Renderers() const { return renderers; }
    const std::vector<std::shared_ptr<Engine::Material>>& InitialMaterials() const {
        return initialMaterials;
    }

  protected:
    void Awake() override { EnsureSlots(); }
    void OnDestroy() override;

    // Slots are made once the targets are known: components here are set up after they wake.
    void EnsureSlots();
    // The slot's template materials: every renderer's material list of the part object as it was
    // made, before any look touched it (instances share their model's materials).
    const std::vector<std::vector<std::shared_ptr<Engine::Material>>>& TemplateMaterials(int index) const {
        return _templateMaterials[static_cast<std::size_t>(index)];
    }
    bool HoldsContainer(int index) const {
        return _prefabsContainers[static_cast<std::size_t>(index)] != nullptr;
    }
    int SlotCount() const { return static_cast<int>(_loadQueues.size()); }
    // Each existing part object's first renderer, in slot order.
    std::vector<Engine::Ref<Engine::Renderer>> FirstRenderers() const;
    // The entry for `id` in one of the look's maps; none when the look lacks the map or the entry.
    template <class Map>
    static const typename Map::mapped_type* Entry(const std::shared_ptr<Map>& map, const std::string& id) {
        if (!map) return nullptr;
        const auto found = map->find(id);
        return found == map->end() ? nullptr : &found->second;
    }
    // Hands a body-material container back when one is held.
    void Release(std::shared_ptr<MaterialContainer>& container);
    // Makes `held` the container of `reference`, loading it unless it is held already. False when
    // there is nothing new to put on: it was held, or the visualiser went while it loaded.
    Async::Task<bool> HoldMaterial(std::shared_ptr<MaterialContainer>& held,
                                   std::shared_ptr<Engine::AssetReferenceMaterial> reference);

    std::shared_ptr<Services::Assets::IAssetsService> _assetsService;
    std::shared_ptr<Di::Container> _diContainer;
    std::vector<Instance> instances;
    std::vector<Engine::Ref<Engine::Renderer>> renderers;
    std::vector<std::shared_ptr<Engine::Material>> initialMaterials;
    bool _destroyed = false;

  private:
    static Async::Task<> ChangeObjectsVisibility(Engine::Ref<Engine::Transform> target, bool visible,
                                                 bool animated, float duration);

    std::vector<Reference> _appliedPrefabsReferences;
    std::vector<std::shared_ptr<TemplateContainer>> _prefabsContainers;
    std::vector<std::vector<std::vector<std::shared_ptr<Engine::Material>>>> _templateMaterials;
    std::vector<std::shared_ptr<AddressableLoadQueue>> _loadQueues;
};

}  // namespace Game::Mooble::View::Customization::Visualizers
