#pragma once
// The area that shows what the child asked: the request text and, in a holder of its own, the
// final text with an optional emoji (a tapped chip's text, for example). Every text written here
// is shown as it is, markup included: it comes from the child or the relay, never from the app.
#include <memory>
#include <string>
#include <string_view>

#include "assistant_screen/chat/assistant_screen_components_ids.h"
#include "di/container.h"
#include "di/injection.h"
#include "di/installer.h"
#include "di/lifecycle.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"
#include "engine/ui/text.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

class AssistantUserResponseComponent final : public Di::IInitializable {
  public:
    using Ids = AssistantScreenComponentsIds;
    using Interfaces = Di::Interfaces<Di::IInitializable>;
    using Inject =
        Di::Args<Di::Id<Engine::Transform, Ids::USER_RESPONSE_CONTAINER>,
                 Di::Id<Engine::GameObject, Ids::FULL_TEXT_CONTAINER>,
                 Di::Id<Engine::UI::Text, Ids::REQUEST_TEXT>, Di::Id<Engine::UI::Text, Ids::FULL_TEXT>,
                 Di::Id<Engine::UI::Text, Ids::EMOJI_FULL_TEXT>>;

    AssistantUserResponseComponent(std::shared_ptr<Engine::Transform> container,
                                   std::shared_ptr<Engine::GameObject> fullTextContainer,
                                   std::shared_ptr<Engine::UI::Text> requestText,
                                   std::shared_ptr<Engine::UI::Text> fullText,
                                   std::shared_ptr<Engine::UI::Text> emojiFullText);

    // Hides the final text's holder.
    void Initialize() override;

    const Engine::Ref<Engine::Transform>& Container() const { return container; }
    const Engine::Ref<Engine::GameObject>& FullTextContainer() const { return fullTextContainer; }
    const Engine::Ref<Engine::UI::Text>& FullText() const { return fullText; }

    void SetRequestText(std::string_view text);
    void SetFullText(std::string_view text);
    void SetEmojiFullText(std::string_view text);
    void SetEmojiFullTextActive(bool isActive);

  private:
    Engine::Ref<Engine::Transform> container;
    Engine::Ref<Engine::GameObject> fullTextContainer;
    Engine::Ref<Engine::UI::Text> requestText;
    Engine::Ref<Engine::UI::Text> fullText;
    Engine::Ref<Engine::UI::Text> emojiFullText;
};

class AssistantUserResponseComponentInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<AssistantUserResponseComponent>().AsSingle().NonLazy();
    }
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
