#pragma once
// The eye line's material, and the look's effect objects at the two eyes.
#include <memory>

#include "engine/objects/transform.h"
#include "pet/view/customization/visualizers/vfx_effects.h"

class EyeLineVisualizer : public MaterialAssetReferenceCustomizationVisualizer {
  public:
    // The material pass, and meanwhile the effects of the look's eye-line entry replace the
    // previous ones.
    Async::Task<> ApplyConfig(std::shared_ptr<const Config> config) override;
    void ReleaseVfx() override;

    void SetEyeTransforms(Engine::Ref<Engine::Transform> left, Engine::Ref<Engine::Transform> right) {
        leftEyeTransform = std::move(left);
        rightEyeTransform = std::move(right);
    }
    const std::shared_ptr<VfxEffects::Container>& VfxContainerLeft() const { return vfxContainerLeft; }
    const std::shared_ptr<VfxEffects::Container>& VfxContainerRight() const { return vfxContainerRight; }

  protected:
    Engine::Ref<Engine::Transform> leftEyeTransform;
    Engine::Ref<Engine::Transform> rightEyeTransform;
    std::shared_ptr<VfxEffects::Container> vfxContainerLeft;
    std::shared_ptr<VfxEffects::Container> vfxContainerRight;
};
