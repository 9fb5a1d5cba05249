#pragma once
// The teeth: an upper and a lower jaw that come and go at once and keep their own materials. The
// pet's built-in teeth show only without a teeth item.
#include "pet/view/customization/visualizers/prefabs_customization_visualizer.h"

namespace Game::Mooble::View::Customization::Visualizers::Concrete {

class TeethPrefabsVisualizer : public PrefabsCustomizationVisualizer {
  public:
    Async::Task<> UpdateView(bool animate) override;
    std::vector<Engine::Ref<Engine::Transform>> TargetTransforms() override;
    std::vector<Reference> PrefabsReferences() override;
    std::optional<Tween::Ease> AppearEase() const override { return std::nullopt; }
    std::optional<Tween::Ease> DisappearEase() const override { return std::nullopt; }

    void SetTargets(Engine::Ref<Engine::Transform> topJaw, Engine::Ref<Engine::Transform> bottomJaw);
    void SetBuiltInRenderers(Engine::Ref<Engine::Renderer> topJaw, Engine::Ref<Engine::Renderer> bottomJaw);

  private:
    Engine::Ref<Engine::Transform> topJawTargetTransform;
    Engine::Ref<Engine::Transform> bottomJawTargetTransform;
    Engine::Ref<Engine::Renderer> topJawRenderer;
    Engine::Ref<Engine::Renderer> bottomJawRenderer;
};

}  // namespace Game::Mooble::View::Customization::Visualizers::Concrete
