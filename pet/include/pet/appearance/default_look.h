#pragma once
// The look a fresh install wears: a pink body with arched brows, brown eyes, dark eye line and
// cherry lips. Items the list does not hold leave their part empty.
#include <memory>
#include <vector>

#include "pet/appearance/customization_item_configs.h"
#include "pet/appearance/customization_profile.h"

namespace Game::Customization {

inline constexpr const char* kDefaultLookItemIds[] = {"Body_BubbleGumPink", "Eyes_Cocoa", "EyeLine_Midnight",
                                                      "Brows_Arch", "Lips_Cherry"};

// With empty colour, material and effect maps.
CustomizationProfile DefaultLook(
    const std::vector<std::shared_ptr<const BaseCustomizationItemConfig>>& items);

}  // namespace Game::Customization
