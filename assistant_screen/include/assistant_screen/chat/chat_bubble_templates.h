#pragma once
// The look of the pet's answer bubble and of the suggestion chips, in the shell's UI kit: the chat
// screen's template builds them into the rects it places, and binds what they return under the
// composition's identifiers.
#include "assistant_screen/chat/dots_animator.h"
#include "engine/objects/instantiate.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen::Templates {

// A chip: a white rounded card with the emoji on the left and the text in ink; a chip with a
// command turns coral with white text. 120 reference pixels high.
Engine::Template SuggestionChip();

// The answer bubble built over `area`: a white card whose text scrolls, the thinking dots in its
// middle, and round replay and skip buttons on its lower right edge.
struct AnswerBubble {
    Engine::Ref<Engine::RectTransform> container;
    Engine::Ref<Engine::UI::ScrollRect> scroll;
    Engine::Ref<Engine::UI::Text> responseText;
    Engine::Ref<Engine::UI::Button> replayButton;
    Engine::Ref<Engine::UI::Button> skipButton;
    Engine::Ref<DotsAnimator> dots;
};
AnswerBubble MakeAnswerBubble(Engine::RectTransform& area);

// The chip area built over `area`: a vertical scroll whose content stacks the chips from the top.
struct SuggestionsArea {
    Engine::Ref<Engine::RectTransform> container;
    Engine::Ref<Engine::RectTransform> instancesContainer;
    Engine::Ref<Engine::UI::ScrollRect> scroll;
};
SuggestionsArea MakeSuggestionsArea(Engine::RectTransform& area);

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen::Templates
