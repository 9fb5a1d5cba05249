#pragma once
// A material visualiser that can also hold effect objects made from one container; nothing puts
// any there yet, so it behaves as the plain material visualiser.
#include <memory>
#include <vector>

#include "engine/objects/game_object.h"
#include "engine/objects/instantiate.h"
#include "engine/objects/transform.h"
#include "pet/view/customization/visualizers/material_asset_reference_customization_visualizer.h"

class VfxMaterialVisualizer : public MaterialAssetReferenceCustomizationVisualizer {
  public:
    using EffectContainer =
        Services::Assets::Containers::AssetContainer<Engine::AssetReferenceGameObject, Engine::Template>;

    void ReleaseVfx() override;

  protected:
    std::shared_ptr<EffectContainer> vfxContainer;
    std::vector<Engine::Ref<Engine::Transform>> vfxTransforms;
    std::vector<Engine::Ref<Engine::GameObject>> vfxInstances;
};
