#pragma once
// The beard: the look's material and colour go into one slot of the beard renderer's materials,
// the item's colourable index; the other slots keep the template's materials.
#include "pet/view/customization/visualizers/prefab_customization_visualizer.h"

namespace Game::Mooble::View::Customization::Visualizers::Concrete {

class BeardVisualiser : public PrefabCustomizationVisualizer {
  public:
    Reference PrefabReference() const override;
    void InitializeVisualizer() override;
    void ApplyMaterial(Instance instance, std::shared_ptr<Engine::Material> material) override;
    void ApplyColor(Instance instance, std::optional<Engine::Color> colour) override;

    // The beard item's colourable index; 0 without a beard.
    int MaterialIndex() const;
};

}  // namespace Game::Mooble::View::Customization::Visualizers::Concrete
