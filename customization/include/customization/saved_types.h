#pragma once
// The customisation records and enumerations kept in the profile, their "$type" names, and the
// value types of the packages that hold them. The registry gives a "$type" name to one C++ type
// only, so every reader and writer of these packages uses the aliases below.
#include <string>
#include <string_view>
#include <vector>

#include "customization/customization_item_unlock_type.h"
#include "customization/customization_type.h"
#include "customization/material_choice.h"
#include "customization/profile_data.h"
#include "customization/vfx_config_ids.h"
#include "engine/math/color.h"
#include "json/ordered_dictionary.h"

namespace Game::Customization {

namespace TypeNames {
inline constexpr std::string_view CustomizationType = "Game.Customization.CustomizationType, Assembly-CSharp";
inline constexpr std::string_view CustomizationItemUnlockType =
    "Game.Customization.CustomizationItemUnlockType, Assembly-CSharp";
inline constexpr std::string_view VfxConfigIds = "Game.Customization.VfxConfigIds, Assembly-CSharp";
inline constexpr std::string_view ProfileData = "Game.Customization.ProfileData, Assembly-CSharp";
// Written without "$type"; the name appears inside the names of the maps that hold colours.
inline constexpr std::string_view Color = "Engine.Color, Engine";
}  // namespace TypeNames

using ColorsByItem = Json::OrderedDictionary<std::string, Engine::Color>;
using MaterialsByItem = Json::OrderedDictionary<std::string, MaterialChoice>;
using OwnedItems = Json::OrderedDictionary<std::string, bool>;
using OwnedItemsUnlockTypes = Json::OrderedDictionary<std::string, CustomizationItemUnlockType>;
using SavedSlots = std::vector<ProfileData>;

// Registers the types above with Json::TypeRegistry; the first call does it, later calls return.
void RegisterSavedTypes();

}  // namespace Game::Customization
