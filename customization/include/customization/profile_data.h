#pragma once
// One save slot of the pet's look, saved in "Slots/CustomizationSlots". Maps keep the order in
// which their keys were added.
#include <optional>
#include <string>

#include "customization/customization_type.h"
#include "customization/material_choice.h"
#include "customization/vfx_config_ids.h"
#include "engine/math/color.h"
#include "json/guid.h"
#include "json/ordered_dictionary.h"

namespace Game::Customization {

class ProfileData {
  public:
    System::Guid Id;
    Json::OrderedDictionary<std::string, Engine::Color> Colors;      // by item id
    Json::OrderedDictionary<std::string, MaterialChoice> Materials;  // by item id
    Json::OrderedDictionary<CustomizationType, std::optional<VfxConfigIds>> Vfx;
    Json::OrderedDictionary<CustomizationType, std::string> Items;  // item id per part
    bool used = false;                                              // worn as the current look at least once
};

}  // namespace Game::Customization
