#pragma once
// A part whose item is a whole object loaded by reference (accessory, hat): one instance of it
// under a target transform, swapped with a scale animation when the item changes. A pass that a
// newer look overtook while loading shows nothing.
#include <memory>
#include <optional>

#include "engine/assets/asset_reference.h"
#include "engine/objects/game_object.h"
#include "engine/objects/instantiate.h"
#include "engine/objects/transform.h"
#include "pet/view/customization/visualizers/asset_reference_customization_visualizer_t.h"
#include "tween/ease.h"

class PrefabAssetReferenceCustomizationVisualizer
    : public AssetReferenceCustomizationVisualizerT<Engine::AssetReferenceGameObject, Engine::Template> {
  public:
    static constexpr float AppearDuration = 0.25f;

    // Shows the look's item for the part; the same item again changes nothing. Fails when the
    // item cannot be loaded.
    Async::Task<> UpdateView(bool animate) override;
    void Show() override;
    void Hide() override;
    // Takes the shown instance away, shrinking it first when asked and appearing is animated.
    void RemoveCurrent(bool withAnimation);

    // None switches the animation off.
    virtual std::optional<Tween::Ease> AppearEase() const { return Tween::Ease::OutBack; }
    virtual std::optional<Tween::Ease> DisappearEase() const { return Tween::Ease::InOutBack; }

    void SetTarget(Engine::Ref<Engine::Transform> parent) { target = std::move(parent); }
    const Engine::Ref<Engine::GameObject>& CurrentObject() const { return _currentObject; }

  protected:
    Engine::Ref<Engine::Transform> target;
    Engine::Ref<Engine::GameObject> _currentObject;
    // The item last taken from the look.
    std::shared_ptr<const Config> config;
    Async::CancellationTokenSource cancellationTokenSource;
};
