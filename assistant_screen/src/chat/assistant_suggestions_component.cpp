/*
 * Shows the suggestions of an assistant response as a scrolling list of chips. SetupSuggestions
 * creates chips until there are enough, fills them in order and hides the surplus, so chips are
 * reused between responses. DeactivateInstances hides them without dropping them from the pool.
 */
#include "assistant_screen/chat/assistant_suggestions_component.h"

#include "di/scene_loader.h"
#include "engine/exceptions.h"
#include "engine/objects/destroy.h"
#include "engine/ui/canvas.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

AssistantSuggestionsComponent::AssistantSuggestionsComponent(
    std::shared_ptr<Di::Container> diContainer, std::shared_ptr<Engine::RectTransform> container,
    std::shared_ptr<Engine::RectTransform> suggestionsContainer,
    std::shared_ptr<Engine::UI::ScrollRect> suggestionsScroll,
    std::shared_ptr<Engine::Template> suggestionTemplate)
    : diContainer(diContainer),
      container(container),
      suggestionsContainer(suggestionsContainer),
      suggestionsScroll(suggestionsScroll),
      suggestionTemplate(suggestionTemplate ? *suggestionTemplate : Engine::Template()) {}

void AssistantSuggestionsComponent::SetupSuggestions(
    const Services::TextSpeech::Response& response,
    const Services::Assistant::Command::AssistantCommandFactory& assistantCommandFactory,
    const Suggestion::ClickHandler& onClick) {
    const auto& suggestions = response.Suggestions;
    if (container) container->GameObject().SetActive(!suggestions.empty());

    // Only a shortage makes chips: with 5 in the pool and 3 suggestions none is made, 0 to 2 are
    // filled and 3 to 4 are hidden.
    while (suggestionInstances.size() < suggestions.size()) {
        auto owner = diContainer.lock();
        if (!owner) throw Engine::MissingReferenceException("The chat screen's container is gone");
        auto object =
            Engine::Instantiate(suggestionTemplate, suggestionsContainer.Lock().get(), Di::InjectFrom(owner));
        auto chip = object->GetComponent<Suggestion>();
        if (!chip) {
            // Destroyed before the throw, or the unusable object would stay in the list's
            // container.
            Engine::Destroy(object);
            throw System::InvalidOperationException("The suggestion template has no Suggestion");
        }
        // A chip takes its click handler here once, so the onClick of a later call reaches only
        // the chips made in that call.
        chip->Initialize(onClick);
        suggestionInstances.push_back(chip);
    }

    for (std::size_t i = 0; i < suggestionInstances.size(); ++i) {
        auto chip = suggestionInstances[i].Lock();
        if (!chip) continue;
        if (i >= suggestions.size()) {
            chip->GameObject().SetActive(false);
            continue;
        }
        chip->GameObject().SetActive(true);
        const auto& suggestion = suggestions[i];
        auto command = suggestion.Command ? assistantCommandFactory.Create(*suggestion.Command) : nullptr;
        chip->Setup(suggestion.Content, suggestion.Emoji, std::move(command));
    }

    // Layout has to settle first, so that the scroll position is applied to the new content
    // height; 1 is the top.
    Engine::UI::Canvas::ForceUpdateCanvases();
    if (suggestionsScroll) suggestionsScroll->SetVerticalNormalizedPosition(1);
}

void AssistantSuggestionsComponent::DeactivateInstances() {
    for (const auto& instance : suggestionInstances)
        if (auto chip = instance.Lock()) chip->GameObject().SetActive(false);
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
