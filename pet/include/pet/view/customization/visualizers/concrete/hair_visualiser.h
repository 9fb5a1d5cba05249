#pragma once
// The hair: one part object that may be made of several meshes, all of which take the look's
// material and colour; removed hair goes at once.
#include "pet/view/customization/visualizers/prefab_customization_visualizer.h"

namespace Game::Mooble::View::Customization::Visualizers::Concrete {

class HairVisualiser : public PrefabCustomizationVisualizer {
  public:
    Reference PrefabReference() const override;
    std::optional<Tween::Ease> AppearEase() const override { return Tween::Ease::OutBack; }
    std::optional<Tween::Ease> DisappearEase() const override { return std::nullopt; }
    void InitializeVisualizer() override;
};

}  // namespace Game::Mooble::View::Customization::Visualizers::Concrete
