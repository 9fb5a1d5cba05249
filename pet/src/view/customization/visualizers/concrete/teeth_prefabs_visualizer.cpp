/*
 * Shows the teeth as two prefabs, one per jaw, and falls back to built-in jaw renderers when the
 * profile has no teeth. Targets and references both list the top jaw first and the bottom jaw
 * second, because the base class pairs them by index.
 */
#include "pet/view/customization/visualizers/concrete/teeth_prefabs_visualizer.h"

#include "pet/appearance/customization_item_configs.h"

namespace Game::Mooble::View::Customization::Visualizers::Concrete {

void TeethPrefabsVisualizer::SetTargets(Engine::Ref<Engine::Transform> topJaw,
                                        Engine::Ref<Engine::Transform> bottomJaw) {
    topJawTargetTransform = std::move(topJaw);
    bottomJawTargetTransform = std::move(bottomJaw);
}

void TeethPrefabsVisualizer::SetBuiltInRenderers(Engine::Ref<Engine::Renderer> topJaw,
                                                 Engine::Ref<Engine::Renderer> bottomJaw) {
    topJawRenderer = std::move(topJaw);
    bottomJawRenderer = std::move(bottomJaw);
}

std::vector<Engine::Ref<Engine::Transform>> TeethPrefabsVisualizer::TargetTransforms() {
    return {topJawTargetTransform, bottomJawTargetTransform};
}

std::vector<PrefabsCustomizationVisualizer::Reference> TeethPrefabsVisualizer::PrefabsReferences() {
    const auto& teeth = Profile().teeth;
    // Two null references, not an empty list: the base class reads one per target, and a null
    // empties its slot.
    if (!teeth) return {nullptr, nullptr};
    return {teeth->TopJawReference(), teeth->BottomJawReference()};
}

Async::Task<> TeethPrefabsVisualizer::UpdateView(bool animate) {
    // The built-in jaws switch at once, before the base class has loaded or removed any prefab.
    const bool builtIn = !Profile().teeth;
    for (const auto& renderer : {topJawRenderer, bottomJawRenderer})
        if (renderer) renderer->SetEnabled(builtIn);
    return PrefabsCustomizationVisualizer::UpdateView(animate);
}

}  // namespace Game::Mooble::View::Customization::Visualizers::Concrete
