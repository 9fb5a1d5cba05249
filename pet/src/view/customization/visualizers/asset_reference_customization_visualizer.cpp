/*
 * Stores the new profile before updating the view, because UpdateView is not handed it.
 */
#include "pet/view/customization/visualizers/asset_reference_customization_visualizer.h"

Async::Task<> AssetReferenceCustomizationVisualizer::ApplyProfile(
    Game::Customization::CustomizationProfile profile, bool animate) {
    SetProfile(std::move(profile));
    co_await UpdateView(animate);
}
