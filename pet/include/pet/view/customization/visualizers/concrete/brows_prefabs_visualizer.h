#pragma once
// The brows: a left and a right part object. The pet's built-in brows show only without a brows
// item; colourable or drawable brows wear the body's brows material until the look gives them a
// colour or a material of their own.
#include "pet/view/customization/visualizers/prefabs_customization_visualizer.h"

namespace Game::Mooble::View::Customization::Visualizers::Concrete {

class BrowsPrefabsVisualizer : public PrefabsCustomizationVisualizer {
  public:
    Async::Task<> ApplyProfile(Game::Customization::CustomizationProfile profile, bool animate) override;
    Async::Task<> UpdateView(bool animate) override;
    std::vector<Engine::Ref<Engine::Transform>> TargetTransforms() override;
    std::vector<Reference> PrefabsReferences() override;
    // Starts the brows' material work and returns; it runs after any earlier one has ended.
    void InitializeItem(Instance instance) override;

    void SetTargets(Engine::Ref<Engine::Transform> left, Engine::Ref<Engine::Transform> right);
    void SetBuiltInRenderers(Engine::Ref<Engine::Renderer> left, Engine::Ref<Engine::Renderer> right);
    const std::shared_ptr<MaterialContainer>& BrowsBodyMaterialContainer() const {
        return browsBodyMaterialContainer;
    }

  protected:
    void OnDestroy() override;

  private:
    Async::Task<> InitializeItemAfter(Async::Task<> previous, Instance instance);
    Async::Task<> PutBodyMaterial(Instance instance);

    Engine::Ref<Engine::Transform> _leftBrowTargetTransform;
    Engine::Ref<Engine::Transform> _rightBrowTargetTransform;
    Engine::Ref<Engine::Renderer> _leftBrowRenderer;
    Engine::Ref<Engine::Renderer> _rightBrowRenderer;
    std::shared_ptr<MaterialContainer> browsBodyMaterialContainer;
    // The latest material work: both brow objects are initialised at once, and the second must
    // find the material the first loaded rather than load and hold it again.
    Async::Task<> _materialWork;
};

}  // namespace Game::Mooble::View::Customization::Visualizers::Concrete
