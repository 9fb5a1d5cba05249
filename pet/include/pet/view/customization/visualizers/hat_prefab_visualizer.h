#pragma once
// The hat: it also shrinks away with OutBack.
#include "pet/view/customization/visualizers/prefab_asset_reference_customization_visualizer.h"

class HatPrefabVisualizer : public PrefabAssetReferenceCustomizationVisualizer {
  public:
    std::optional<Tween::Ease> DisappearEase() const override { return Tween::Ease::OutBack; }
};
