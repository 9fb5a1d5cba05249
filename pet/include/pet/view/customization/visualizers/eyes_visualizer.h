#pragma once
// The eyes: every renderer shows exactly one copy of the item's material, shared among them. The
// look's colours and materials do not apply to eyes, and CurrentMaterial is not used.
#include "pet/view/customization/visualizers/material_asset_reference_customization_visualizer.h"

class EyesVisualizer : public MaterialAssetReferenceCustomizationVisualizer {
  public:
    Async::Task<> ApplyConfig(std::shared_ptr<const Config> config) override;
};
