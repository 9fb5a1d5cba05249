#pragma once
// One suggestion chip under the pet's answer: an emoji and a text on a background, drawn in the
// action colours when the chip carries a command. A tap hands the chip's text, its emoji and its
// command to the handler the chip was initialised with. Both texts come from the relay and are
// shown as they are, markup included.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "assistant/assistant_command.h"
#include "assistant/command/i_assistant_command.h"
#include "engine/math/color.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

class Suggestion final : public Engine::Behaviour {
  public:
    using CommandPtr = std::shared_ptr<Services::Assistant::Command::IAssistantCommand>;
    // (text, emoji, command or null).
    using ClickHandler = std::function<void(const std::string&, const std::string&, CommandPtr)>;

    struct Colors {
        Engine::Color textRegularColor;
        Engine::Color textActionColor;
        Engine::Color bgActionColor;
        Engine::Color bgRegularColor;
    };

    // Template fields.
    void SetFields(Colors colors, Engine::Ref<Engine::UI::Button> button, Engine::Ref<Engine::UI::Text> emoji,
                   Engine::Ref<Engine::UI::Text> text, Engine::Ref<Engine::UI::Image> bg);

    const Engine::Ref<Engine::UI::Button>& Button() const noexcept { return button; }
    // The command's own value; None without a command.
    ::AssistantCommand AssistantCommand() const;

    // Each tap, for as long as the chip lives, calls `onClick` with the text, the emoji shown at
    // that moment and the command.
    void Initialize(ClickHandler onClick);
    void Setup(std::string_view text, std::string_view emoji, CommandPtr command);

  protected:
    void OnDestroy() override;

  private:
    void HandleClick();
    std::string ShownEmoji() const;

    Colors colors{};
    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::UI::Text> emoji;
    Engine::Ref<Engine::UI::Text> text;
    Engine::Ref<Engine::UI::Image> bg;
    std::string currentText;
    // As the relay gave it; the label holds it escaped.
    std::string currentEmoji;
    CommandPtr command;
    ClickHandler _onClick;
    bool _subscribed = false;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
