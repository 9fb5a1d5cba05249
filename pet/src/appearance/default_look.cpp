/*
 * Builds the starting look by putting the items listed in kDefaultLookItemIds into their slots; a
 * later match for the same part replaces an earlier one.
 */
#include "pet/appearance/default_look.h"

#include <string_view>

namespace Game::Customization {

CustomizationProfile DefaultLook(
    const std::vector<std::shared_ptr<const BaseCustomizationItemConfig>>& items) {
    CustomizationProfile look;
    // Profile methods such as SetColor dereference these maps, so they must exist even when empty.
    look.Colors = std::make_shared<ColorsMap>();
    look.Materials = std::make_shared<MaterialsMap>();
    look.Vfx = std::make_shared<VfxMap>();
    for (const auto& item : items)
        for (std::string_view id : kDefaultLookItemIds)
            if (item->Id() == id) look.Set(item->CustomizationType(), item);
    return look;
}

}  // namespace Game::Customization
