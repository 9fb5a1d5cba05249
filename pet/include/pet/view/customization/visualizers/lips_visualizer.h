#pragma once
// The lips' material, and the look's effect object at the mouth.
#include <memory>

#include "engine/objects/transform.h"
#include "pet/view/customization/visualizers/vfx_effects.h"

class LipsVisualizer : public MaterialAssetReferenceCustomizationVisualizer {
  public:
    // The material pass, and meanwhile the effect of the look's lips entry replaces the previous one.
    Async::Task<> ApplyConfig(std::shared_ptr<const Config> config) override;
    void ReleaseVfx() override;

    void SetLipsTransform(Engine::Ref<Engine::Transform> transform) { lipsTransform = std::move(transform); }
    const std::shared_ptr<VfxEffects::Container>& VfxContainer() const { return vfxContainer; }

  protected:
    Engine::Ref<Engine::Transform> lipsTransform;
    std::shared_ptr<VfxEffects::Container> vfxContainer;
};
