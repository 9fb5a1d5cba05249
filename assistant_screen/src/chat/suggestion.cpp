/*
 * Fills one chip with text, an emoji and an optional command, and hands these to the click handler
 * on a tap. Setup may be called again for new content, because the tap reads the current values.
 * Initialize attaches the button listener and OnDestroy detaches it.
 */
#include "assistant_screen/chat/suggestion.h"

#include "engine/ui/rich_text.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

void Suggestion::SetFields(Colors chipColors, Engine::Ref<Engine::UI::Button> chipButton,
                           Engine::Ref<Engine::UI::Text> emojiLabel, Engine::Ref<Engine::UI::Text> textLabel,
                           Engine::Ref<Engine::UI::Image> background) {
    colors = chipColors;
    button = std::move(chipButton);
    emoji = std::move(emojiLabel);
    text = std::move(textLabel);
    bg = std::move(background);
}

::AssistantCommand Suggestion::AssistantCommand() const {
    return command ? command->Command() : ::AssistantCommand::None;
}

// A second call replaces the handler but adds no second listener, so one tap still gives one call.
void Suggestion::Initialize(ClickHandler onClick) {
    _onClick = std::move(onClick);
    if (button && !_subscribed) {
        button->OnClick().AddListener({this, &Suggestion::HandleClick});
        _subscribed = true;
    }
}

void Suggestion::Setup(std::string_view chipText, std::string_view chipEmoji, CommandPtr chipCommand) {
    currentEmoji = std::string(chipEmoji);
    // The label reads rich text, so the emoji is escaped; currentEmoji keeps the plain form.
    if (emoji) emoji->SetText(Engine::UI::RichText::Escape(chipEmoji));
    currentText = std::string(chipText);
    command = std::move(chipCommand);
    // Having a command is what makes a chip an action and picks its colours.
    const bool isAction = command != nullptr;
    if (bg) bg->SetColor(isAction ? colors.bgActionColor : colors.bgRegularColor);
    if (text) {
        text->SetColor(isAction ? colors.textActionColor : colors.textRegularColor);
        text->SetText(Engine::UI::RichText::Escape(chipText));
    }
}

void Suggestion::OnDestroy() {
    if (button && _subscribed) button->OnClick().RemoveListener({this, &Suggestion::HandleClick});
    _subscribed = false;
}

std::string Suggestion::ShownEmoji() const {
    if (!emoji) return currentEmoji;
    // Another hand may have written the label since Setup; then its text is what the child sees.
    const std::string& shown = emoji->GetText();
    // Compared in escaped form but returned plain, so the handler does not get escape characters
    // from Setup's own text.
    return shown == Engine::UI::RichText::Escape(currentEmoji) ? currentEmoji : shown;
}

void Suggestion::HandleClick() {
    if (_onClick) _onClick(currentText, ShownEmoji(), command);
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
