/*
 * Shows a one-line text field along the bottom of the screen and hands the finished line to a
 * callback. Create builds the canvas, field and label, and leaves the field hidden. From then on
 * Update drives everything: Return opens the field, Escape drops the text, and a second Return
 * delivers it. SetOpen empties the line on each change of state, so no text carries over.
 */
#include "app/speech/typed_speech_line.h"

#include "engine/input/input.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/scene_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace App {
namespace {

// Above every navigator and the header.
constexpr int kSortingOrder = 1000;
constexpr float kLineHeight = 96;
constexpr std::size_t kMaxLineBytes = 500;

// Drops the last whole UTF-8 character.
void PopCharacter(std::string& text) {
    while (!text.empty()) {
        auto last = static_cast<unsigned char>(text.back());
        text.pop_back();
        // Continuation bytes look like 10xxxxxx, so removal goes on until another kind of byte is
        // gone. For "é", bytes C3 A9, A9 is removed first and the loop ends with C3.
        if ((last & 0xC0) != 0x80) return;
    }
}

void Append(std::string& line, const std::string& typed) {
    for (unsigned char c : typed) {
        // Control characters such as Return and Backspace stay out of the text. The unsigned type
        // matters: as negative chars, UTF-8 bytes from 0x80 up would be dropped here too.
        if (c < 0x20 || c == 0x7F) continue;
        if (line.size() >= kMaxLineBytes) return;
        line.push_back(static_cast<char>(c));
    }
}

}  // namespace

Engine::Ref<TypedSpeechLine> TypedSpeechLine::Create(Deliver deliver) {
    auto canvasObject = Engine::GameObject::Create("TypedSpeechLine");
    if (auto* scenes = Engine::SceneRegistry::Current()) scenes->DontDestroyOnLoad(*canvasObject);
    canvasObject->AddComponent<Engine::RectTransform>();
    canvasObject->AddComponent<Engine::UI::Canvas>()->SetSortingOrder(kSortingOrder);

    auto field = Engine::GameObject::CreateRect("Field", canvasObject->Transform());
    auto rect = field->GetComponent<Engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 0});
    rect->SetPivot({0.5f, 0});
    rect->SetSizeDelta({0, kLineHeight});
    field->AddComponent<Engine::UI::Image>()->SetColor({0.13f, 0.11f, 0.2f, 0.85f});

    auto label = Engine::GameObject::CreateRect("Text", field->Transform());
    auto labelRect = label->GetComponent<Engine::RectTransform>();
    labelRect->SetAnchorMin({0, 0});
    labelRect->SetAnchorMax({1, 1});
    labelRect->SetOffsetMin({32, 0});
    labelRect->SetOffsetMax({-32, 0});
    auto text = label->AddComponent<Engine::UI::Text>();
    text->SetFontSize(44);
    text->SetColor({1, 1, 1, 1});
    text->SetAlignment(Engine::UI::TextAnchor::MiddleLeft);
    // Typed markup is shown as it was typed.
    text->SetRichText(false);

    auto line = canvasObject->AddComponent<TypedSpeechLine>(std::move(deliver));
    // SetOpen finds the field through the label, so the label must be set first.
    line->_text = text;
    line->SetOpen(false);
    return line;
}

void TypedSpeechLine::Update() {
    using Engine::Input::KeyCode;
    if (!_open) {
        // Returning here keeps the Return that opened the field from also submitting it.
        if (Engine::Input::GetKeyDown(KeyCode::Return)) SetOpen(true);
        return;
    }
    if (Engine::Input::GetKeyDown(KeyCode::Escape)) return SetOpen(false);
    Append(_line, Engine::Input::InputString());
    if (Engine::Input::GetKeyDown(KeyCode::Backspace)) PopCharacter(_line);
    if (Engine::Input::GetKeyDown(KeyCode::Return)) {
        // The text is taken out before SetOpen clears it, and the field is already closed when the
        // callback runs.
        auto said = std::move(_line);
        SetOpen(false);
        if (!said.empty() && _deliver) _deliver(std::move(said));
        return;
    }
    Show();
}

void TypedSpeechLine::SetOpen(bool open) {
    _open = open;
    _line.clear();
    // Only the field, the label's parent, is switched off. This component sits on the canvas
    // object above it, which stays active to hear the next Return.
    if (_text) _text->GameObject().Transform().Parent()->GameObject().SetActive(open);
    Show();
}

void TypedSpeechLine::Show() {
    // The bar is a caret for display and never enters the line.
    if (_text) _text->SetText(_line + "|");
}

}  // namespace App
