/*
 * Shows one prefab instance for the profile's item and swaps it when the item changes. UpdateView
 * starts a new pass, loads the asset, removes the old instance and only then creates the next one.
 * Both the growing and the shrinking animation need isAppearAnimated, the caller's wish and an
 * ease.
 */
#include "pet/view/customization/visualizers/prefab_asset_reference_customization_visualizer.h"

#include "engine/objects/destroy.h"
#include "tween/transform_tweens.h"
#include "tween/tween.h"

Async::Task<> PrefabAssetReferenceCustomizationVisualizer::UpdateView(bool animate) {
    auto item = std::dynamic_pointer_cast<const Config>(Profile()[type]);
    // The same item again, or none twice, neither reloads nor replays the animation.
    if (item == config) co_return;
    const auto token = RestartPass(cancellationTokenSource);
    // Noted before the load, so a repeated call during the wait returns early.
    config = item;
    if (!item) {
        RemoveCurrent(animate);
        co_return;
    }
    bool applies = false;
    try {
        applies = co_await LoadInPass(item, token);
    } catch (...) {
        // Not shown: the same item in a later look tries again.
        config = nullptr;
        throw;
    }
    if (!applies || !_assetContainer || !_assetContainer->Asset()) co_return;
    RemoveCurrent(animate);
    auto instance = Engine::Instantiate(*_assetContainer->Asset(), target ? target.Get() : nullptr);
    _currentObject = instance;
    const auto ease = AppearEase();
    if (!(isAppearAnimated && animate && ease)) co_return;
    Engine::Ref<Engine::Transform> scaled(instance->Transform());
    // The prefab's own scale is the goal: one made at 2 grows from 0 to 2.
    const auto scale = scaled->LocalScale();
    Tween::DOScale(scaled, scale, AppearDuration)->From(Engine::Vector3(0, 0, 0))->SetEase(*ease);
}

void PrefabAssetReferenceCustomizationVisualizer::RemoveCurrent(bool withAnimation) {
    if (!_currentObject) return;
    // The field is emptied at once, so a new object can take its place while this one shrinks.
    auto instance = std::move(_currentObject);
    _currentObject = {};
    Engine::Ref<Engine::Transform> scaled(instance->Transform());
    // A growing animation still running would work against the shrinking one.
    Tween::Kill(scaled);
    const auto ease = DisappearEase();
    if (!(withAnimation && isAppearAnimated && ease)) {
        Engine::Destroy(instance);
        return;
    }
    Tween::DOScale(scaled, Engine::Vector3(0, 0, 0), AppearDuration)->SetEase(*ease)->OnComplete([instance] {
        Engine::Destroy(instance);
    });
}

void PrefabAssetReferenceCustomizationVisualizer::Show() {
    if (_currentObject) _currentObject->SetActive(true);
}

void PrefabAssetReferenceCustomizationVisualizer::Hide() {
    if (_currentObject) _currentObject->SetActive(false);
}
