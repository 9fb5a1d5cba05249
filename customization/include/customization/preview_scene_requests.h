#pragma once
// What the preview scene shows for one render request, and the two signals the preview renderer
// fires with it (declared by its installer with optional subscribers); the preview pet and room
// listen.
#include <memory>
#include <string>

#include "customization/customization_type.h"
#include "customization/material_choice.h"
#include "customization/vfx_config_ids.h"
#include "engine/math/color.h"
#include "json/guid.h"
#include "json/ordered_dictionary.h"

namespace Game::Customization {
// The look itself; it comes with the customisation service.
class CustomizationProfile;
}  // namespace Game::Customization

namespace Game::Services::Customization {

struct PreviewSetup {
    // The renderer's preview pet; a pet with another id ignores the setup.
    System::Guid moobleId;
    Json::OrderedDictionary<Game::Customization::CustomizationType, std::string> items;
    Json::OrderedDictionary<std::string, Engine::Color> colors;                           // by item id
    Json::OrderedDictionary<std::string, Game::Customization::MaterialChoice> materials;  // by item id
    Json::OrderedDictionary<Game::Customization::CustomizationType, Game::Customization::VfxConfigIds> vfx;
    std::shared_ptr<const Game::Customization::CustomizationProfile> profile;
    bool isRoomVisible = true;
    bool isItemsAppearAnimated = false;
};

struct PreviewSceneLoadingRequest {
    PreviewSetup setup;
};

// The setup now on top, or the one taken off when none is left.
struct PreviewSceneUnloadingRequest {
    PreviewSetup setup;
};

}  // namespace Game::Services::Customization
