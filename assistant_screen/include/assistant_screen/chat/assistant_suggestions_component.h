#pragma once
// The chips under the pet's answer: the relay's suggested replies, each a Suggestion made from the
// chip template. The pool only grows to the most suggestions an answer has had; chips beyond the
// current answer's are hidden, never destroyed. A chip keeps the tap handler it was made with.
#include <memory>
#include <vector>

#include "assistant/command/assistant_command_factory.h"
#include "assistant/relay/relay_documents.h"
#include "assistant_screen/chat/assistant_screen_components_ids.h"
#include "assistant_screen/chat/suggestion.h"
#include "di/container.h"
#include "di/injection.h"
#include "di/installer.h"
#include "di/lifecycle.h"
#include "engine/objects/instantiate.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/ui/scroll_rect.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

class AssistantSuggestionsComponent final : public Di::IInitializable {
  public:
    using Ids = AssistantScreenComponentsIds;
    using Interfaces = Di::Interfaces<Di::IInitializable>;
    using Inject = Di::Args<Di::Container, Di::Id<Engine::RectTransform, Ids::SUGGESTION_CONTAINER>,
                            Di::Id<Engine::RectTransform, Ids::SUGGESTION_INSTANCES_CONTAINER>,
                            Di::Id<Engine::UI::ScrollRect, Ids::SUGGESTIONS_SCROLL>,
                            Di::Id<Engine::Template, Ids::SUGGESTION_TEMPLATE>>;

    AssistantSuggestionsComponent(std::shared_ptr<Di::Container> diContainer,
                                  std::shared_ptr<Engine::RectTransform> container,
                                  std::shared_ptr<Engine::RectTransform> suggestionsContainer,
                                  std::shared_ptr<Engine::UI::ScrollRect> suggestionsScroll,
                                  std::shared_ptr<Engine::Template> suggestionTemplate);

    void Initialize() override {}

    // The whole chip area; the answer bubble and the greeting show and hide it.
    const Engine::Ref<Engine::RectTransform>& Container() const noexcept { return container; }
    // The chips made so far, in the order they were made.
    const std::vector<Engine::Ref<Suggestion>>& Instances() const noexcept { return suggestionInstances; }

    void SetupSuggestions(
        const Services::TextSpeech::Response& response,
        const Services::Assistant::Command::AssistantCommandFactory& assistantCommandFactory,
        const Suggestion::ClickHandler& onClick);
    // Hides every chip; the chip area keeps its state.
    void DeactivateInstances();

  private:
    // Weak: the container holds this component.
    std::weak_ptr<Di::Container> diContainer;
    Engine::Ref<Engine::RectTransform> container;
    Engine::Ref<Engine::RectTransform> suggestionsContainer;
    Engine::Ref<Engine::UI::ScrollRect> suggestionsScroll;
    Engine::Template suggestionTemplate;
    std::vector<Engine::Ref<Suggestion>> suggestionInstances;
};

class AssistantSuggestionsComponentInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<AssistantSuggestionsComponent>().AsSingle().NonLazy();
    }
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
