#pragma once
// Text entry for the questionnaire. TextInput is the control itself: a press selects it, and while
// it is selected it takes the typed text (backspace removes the last character; return ends a
// single-line entry and starts a new line in a multi-line one). It never holds control
// characters other than those new lines, and never more than its limit of bytes. InputField is
// the steps' view of it: the last known text and the value and focus changes.
#include <cstddef>
#include <string>

#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "foundation/utils/events.h"

namespace UI::OnBoarding {

class TextInput final : public Engine::Cloneable<TextInput, Engine::UI::Selectable> {
  public:
    TextInput() = default;
    TextInput(const TextInput&) = default;

    // Template fields: the text shown, the hint shown while it is empty, the limit in bytes.
    void SetFields(Engine::Ref<Engine::UI::Text> textComponent, Engine::Ref<Engine::UI::Text> placeholder,
                   std::size_t characterLimit, bool multiLine);

    const std::string& Text() const noexcept { return _text; }
    // Raises the value change when the text differs.
    void SetText(std::string text);
    bool IsFocused() const noexcept { return _focused; }

    Utils::Events::Event<std::string>& OnValueChanged() { return _onValueChanged; }
    Utils::Events::Event<bool>& OnFocusChanged() { return _onFocusChanged; }

    void OnSelect(Engine::UI::BaseEventData& eventData) override;
    void OnDeselect(Engine::UI::BaseEventData& eventData) override;

  protected:
    void Update() override;

  private:
    std::string Accept(const std::string& typed) const;
    void Show();

    Engine::Ref<Engine::UI::Text> _textComponent, _placeholder;
    std::size_t _characterLimit = 64;
    bool _multiLine = false;
    bool _focused = false;
    std::string _text;
    Utils::Events::InvokableEvent<std::string> _onValueChanged;
    Utils::Events::InvokableEvent<bool> _onFocusChanged;
};

class InputField final : public Engine::Behaviour {
  public:
    void SetInput(Engine::Ref<TextInput> input) { _inputField = std::move(input); }
    const Engine::Ref<TextInput>& Input() const noexcept { return _inputField; }

    const std::string& Text() const noexcept { return _text; }
    void SetText(std::string text);

    Utils::Events::Event<std::string>& OnValueChange() { return _onValueChange; }
    Utils::Events::Event<bool>& OnFocusChange() { return _onFocusChange; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void ValueChanged(std::string text);
    void FocusChanged(bool focused) { _onFocusChange.Invoke(focused); }

    Engine::Ref<TextInput> _inputField;
    Utils::Events::InvokableEvent<std::string> _onValueChange;
    Utils::Events::InvokableEvent<bool> _onFocusChange;
    std::string _text;
};

}  // namespace UI::OnBoarding
