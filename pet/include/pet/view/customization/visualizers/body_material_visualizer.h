#pragma once
// The body's material: each pet gets its own copy of the item's material, coloured as its look
// asks, so a preview pet's colour never reaches the pet in the room (both load the one shared
// material). The copy replaces the previous pass's.
#include "pet/view/customization/visualizers/material_asset_reference_customization_visualizer.h"

class BodyMaterialVisualizer : public MaterialAssetReferenceCustomizationVisualizer {
  public:
    Async::Task<> ApplyConfig(std::shared_ptr<const Config> config) override;
};
