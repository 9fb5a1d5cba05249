/*
 * Turns keyboard input into the UTF-8 text of a focused field and reports each real change. Update
 * collects the frame's keys and hands the result to SetText, which filters it, cuts it to the
 * limit and notifies listeners only when the text differs. InputField wraps such a field, keeps a
 * copy of its text and passes changes on to the step that owns it.
 */
#include "assistant_screen/questionnaire/input_field.h"

#include "engine/input/input.h"
#include "engine/ui/event_system.h"

namespace UI::OnBoarding {

namespace {
// UTF-8 bytes after the first of a character have the form 10xxxxxx. For C3 A9 the first byte
// masks to C0 and the second to 80, so only the second is a continuation.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
// Cut at a character boundary to at most `limit` bytes.
std::string Fit(std::string text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // text[end] is the first byte cut off; if it is a continuation, the cut would split a
    // character, so end moves back to where that character starts. The bytes 61 C3 A9 with a limit
    // of 2 become 61 alone.
    std::size_t end = limit;
    while (end > 0 && IsContinuation(text[end])) --end;
    text.resize(end);
    return text;
}
}  // namespace

void TextInput::SetFields(Engine::Ref<Engine::UI::Text> textComponent,
                          Engine::Ref<Engine::UI::Text> placeholder, std::size_t characterLimit,
                          bool multiLine) {
    _textComponent = std::move(textComponent);
    _placeholder = std::move(placeholder);
    _characterLimit = characterLimit;
    _multiLine = multiLine;
    Show();
}

std::string TextInput::Accept(const std::string& typed) const {
    std::string accepted;
    for (char c : typed) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n' && _multiLine) {
            accepted += c;
            continue;
        }
        // Drops control bytes, among them tab and, in a single-line field, the newline. Bytes from
        // 0x80 up pass, so multi-byte characters stay whole.
        if (byte < 0x20 || byte == 0x7F) continue;
        accepted += c;
    }
    return accepted;
}

void TextInput::SetText(std::string text) {
    text = Fit(Accept(text), _characterLimit);
    // Compared after filtering and cutting: Update calls this on each focused frame, and typing
    // into a full field must not raise an event.
    if (text == _text) return;
    _text = std::move(text);
    Show();
    _onValueChanged.Invoke(_text);
}

void TextInput::Update() {
    if (!_focused || !IsInteractable()) return;
    std::string text = _text;
    if (Engine::Input::GetKeyDown(Engine::Input::KeyCode::Backspace) && !text.empty()) {
        // Backspace removes one whole UTF-8 character, not just its last byte.
        std::size_t end = text.size() - 1;
        while (end > 0 && IsContinuation(text[end])) --end;
        text.resize(end);
    }
    text += Engine::Input::InputString();
    if (Engine::Input::GetKeyDown(Engine::Input::KeyCode::Return)) {
        if (_multiLine) {
            text += '\n';
        } else if (auto* events = Engine::UI::EventSystem::Current()) {
            // The text is stored before the selection is cleared, so focus listeners find the
            // final text.
            SetText(std::move(text));
            events->SetSelectedGameObject(nullptr);
            return;
        }
    }
    SetText(std::move(text));
}

void TextInput::OnSelect(Engine::UI::BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    if (_focused) return;
    _focused = true;
    Show();
    _onFocusChanged.Invoke(true);
}

void TextInput::OnDeselect(Engine::UI::BaseEventData& eventData) {
    Selectable::OnDeselect(eventData);
    if (!_focused) return;
    _focused = false;
    Show();
    _onFocusChanged.Invoke(false);
}

// The caret goes into the displayed string only; _text and the events never contain it.
void TextInput::Show() {
    // The caret is a bar after the text while the field takes typing.
    if (_textComponent) _textComponent->SetText(_focused ? _text + "|" : _text);
    if (_placeholder) _placeholder->GameObject().SetActive(_text.empty() && !_focused);
}

void InputField::Awake() {
    if (!_inputField) _inputField = GetComponent<TextInput>();
    if (!_inputField) return;
    // Text already in the inner field raises no event for this listener, so it is copied here.
    _text = _inputField->Text();
    _inputField->OnValueChanged().AddListener({this, &InputField::ValueChanged});
    _inputField->OnFocusChanged().AddListener({this, &InputField::FocusChanged});
}

void InputField::OnDestroy() {
    if (!_inputField.IsAlive()) return;
    _inputField->OnValueChanged().RemoveListener({this, &InputField::ValueChanged});
    _inputField->OnFocusChanged().RemoveListener({this, &InputField::FocusChanged});
}

void InputField::SetText(std::string text) {
    _text = text;
    if (_inputField) _inputField->SetText(std::move(text));
}

void InputField::ValueChanged(std::string text) {
    _text = text;
    _onValueChange.Invoke(std::move(text));
}

}  // namespace UI::OnBoarding
