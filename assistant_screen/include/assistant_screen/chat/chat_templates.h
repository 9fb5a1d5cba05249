#pragma once
// The drawn parts of the chat screen's template that the request area, the microphone panel, the
// error panel and the chat header work on, in the shell's look. Each builder places its part
// under `parent` (the chat screen's full-screen rect, sized in the root canvas's 1080 x 1920
// reference pixels) and hands back the objects the composition binds under their identifiers.
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen::Templates {

struct HeaderParts {
    Engine::Ref<Engine::RectTransform> headerContainer;
    Engine::Ref<Engine::UI::Button> clothButton;
    Engine::Ref<Engine::UI::Button> tokensIndicatorButton;
    // The token balance's label on the token button (the token indicator writes it).
    Engine::Ref<Engine::UI::Text> tokensLabel;
};
// Under the root header bar: the wardrobe button on the left, the token button on the right.
HeaderParts ChatHeader(Engine::Transform& parent);

struct RequestAreaParts {
    Engine::Ref<Engine::RectTransform> userResponseContainer;
    Engine::Ref<Engine::UI::Text> requestText;
    Engine::Ref<Engine::GameObject> fullTextContainer;
    Engine::Ref<Engine::UI::Text> fullText;
    Engine::Ref<Engine::UI::Text> emojiFullText;
};
// The child's bubble above the bottom area, on the right as in a chat.
RequestAreaParts RequestArea(Engine::Transform& parent);

struct MicrophoneParts {
    Engine::Ref<Engine::RectTransform> recordContainer;
    Engine::Ref<Engine::UI::Text> recognizedText;
    Engine::Ref<Engine::UI::Text> placeholderText;
    Engine::Ref<Engine::UI::Button> applyButton;
    Engine::Ref<Engine::UI::Button> recordButton;
};
// The big microphone button at the bottom, and the listening card above it.
MicrophoneParts MicrophonePanel(Engine::Transform& parent);

struct ErrorPanelParts {
    Engine::Ref<Engine::RectTransform> errorContainer;
    Engine::Ref<Engine::UI::Text> errorText;
    Engine::Ref<Engine::UI::Button> retryButton;
    Engine::Ref<Engine::UI::Button> reportButtonBottom;
};
// The card that takes the bottom area's place after a failure.
ErrorPanelParts ErrorPanel(Engine::Transform& parent);

// The small report button beside the pet's answers (the answer bubble shows and hides it).
Engine::Ref<Engine::UI::Button> ReportButton(Engine::Transform& parent);

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen::Templates
