#pragma once
// The nose. A nose item that adjusts the body material wears the body's nose material in one of
// its material slots; the look's colours and materials are not used for it. The target is hidden
// while the nose loads.
#include "pet/view/customization/visualizers/prefab_customization_visualizer.h"

namespace Game::Mooble::View::Customization::Visualizers::Concrete {

class NosePrefabVisualizer : public PrefabCustomizationVisualizer {
  public:
    Async::Task<> ApplyProfile(Game::Customization::CustomizationProfile profile, bool animate) override;
    Async::Task<> UpdateView(bool animate) override;
    Reference PrefabReference() const override;
    std::optional<Tween::Ease> AppearEase() const override { return Tween::Ease::OutBack; }
    std::optional<Tween::Ease> DisappearEase() const override { return Tween::Ease::OutBack; }
    void InitializeItem(Instance instance) override;
    void ApplyMaterial(Instance instance, std::shared_ptr<Engine::Material> material) override;

    void HideContainers();
    void ShowContainers();
    const std::shared_ptr<MaterialContainer>& NoseBodyMaterialContainer() const {
        return noseBodyMaterialContainer;
    }

  protected:
    void OnDestroy() override;

  private:
    std::shared_ptr<MaterialContainer> noseBodyMaterialContainer;
};

}  // namespace Game::Mooble::View::Customization::Visualizers::Concrete
