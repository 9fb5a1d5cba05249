/*
 * Gives the base visualizer the prefab of the profile's mustache, or null when the profile has
 * none, and adds nothing else.
 */
#include "pet/view/customization/visualizers/concrete/mustache_visualiser.h"

#include "pet/appearance/customization_item_configs.h"

namespace Game::Mooble::View::Customization::Visualizers::Concrete {

PrefabsCustomizationVisualizer::Reference MustacheVisualiser::PrefabReference() const {
    const auto& mustache = Profile().mustache;
    return mustache ? mustache->AssetReference() : nullptr;
}

}  // namespace Game::Mooble::View::Customization::Visualizers::Concrete
