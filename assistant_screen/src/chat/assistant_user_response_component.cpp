/*
 * Writes the user's request into its labels, escaping each text so that markup characters show as
 * they are.
 */
#include "assistant_screen/chat/assistant_user_response_component.h"

#include <utility>

#include "engine/ui/rich_text.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

AssistantUserResponseComponent::AssistantUserResponseComponent(
    std::shared_ptr<Engine::Transform> container, std::shared_ptr<Engine::GameObject> fullTextContainer,
    std::shared_ptr<Engine::UI::Text> requestText, std::shared_ptr<Engine::UI::Text> fullText,
    std::shared_ptr<Engine::UI::Text> emojiFullText)
    : container(container),
      fullTextContainer(fullTextContainer),
      requestText(requestText),
      fullText(fullText),
      emojiFullText(emojiFullText) {}

void AssistantUserResponseComponent::Initialize() {
    // Starts hidden, and no method here shows it again, so whoever holds the container must switch
    // it on.
    fullTextContainer->SetActive(false);
}

void AssistantUserResponseComponent::SetRequestText(std::string_view text) {
    requestText->SetText(Engine::UI::RichText::Escape(text));
}

void AssistantUserResponseComponent::SetFullText(std::string_view text) {
    fullText->SetText(Engine::UI::RichText::Escape(text));
}

void AssistantUserResponseComponent::SetEmojiFullText(std::string_view text) {
    emojiFullText->SetText(Engine::UI::RichText::Escape(text));
}

// Switches the emoji label alone. In RequestArea this label lies under the full text container, so
// it stays unseen while that is inactive.
void AssistantUserResponseComponent::SetEmojiFullTextActive(bool isActive) {
    emojiFullText->GameObject().SetActive(isActive);
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
