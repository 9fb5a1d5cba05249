#pragma once
// What a screen asks the pet view to paint: the item, the paint colour and whether the item is
// only shown finished (a preview) rather than painted by the child.
#include <memory>

#include "customization/customization_type.h"
#include "engine/math/color.h"
#include "pet/appearance/customization_item_configs.h"

namespace Game::Services::Paint {

struct PaintContext {
    std::shared_ptr<const Game::Customization::BaseCustomizationItemConfig> ItemConfig;
    Engine::Color Color;
    Game::Customization::CustomizationType Type = Game::Customization::CustomizationType::None;
    bool IsPreview = false;
};

}  // namespace Game::Services::Paint
