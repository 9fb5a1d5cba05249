#pragma once
// A part-object visualiser with one target and one template per item; the part object takes the
// look's material and colour for the item.
#include "pet/view/customization/visualizers/prefabs_customization_visualizer.h"

namespace Game::Mooble::View::Customization::Visualizers {

class PrefabCustomizationVisualizer : public PrefabsCustomizationVisualizer {
  public:
    std::vector<Engine::Ref<Engine::Transform>> TargetTransforms() override;
    std::vector<Reference> PrefabsReferences() override;
    void InitializeItem(Instance instance) override;

    // The current look's item's template, or none.
    virtual Reference PrefabReference() const = 0;

    void SetTargetTransform(Engine::Ref<Engine::Transform> target) { _targetTransform = std::move(target); }
    const Engine::Ref<Engine::Transform>& TargetTransform() const { return _targetTransform; }

  protected:
    Engine::Ref<Engine::Transform> _targetTransform;
};

}  // namespace Game::Mooble::View::Customization::Visualizers
