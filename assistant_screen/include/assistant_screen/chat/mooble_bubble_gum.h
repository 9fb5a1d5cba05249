#pragma once
// Marks the pet's bubble-gum object in the chat screen's template; no behaviour.
#include "engine/objects/component.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

class MoobleBubbleGum final : public Engine::Cloneable<MoobleBubbleGum> {
  public:
    MoobleBubbleGum() = default;
    MoobleBubbleGum(const MoobleBubbleGum&) = default;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
