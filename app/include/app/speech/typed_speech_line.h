#pragma once
// The desktop program's stand-in for the microphone: Return opens a line at the bottom of the
// window, typed characters fill it, Backspace takes the last one back, Return hands the line over
// as what the child said, Escape closes it unsent.
#include <functional>
#include <string>

#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/ui/text.h"

namespace App {

class TypedSpeechLine final : public Engine::Behaviour {
  public:
    using Deliver = std::function<void(std::string)>;

    explicit TypedSpeechLine(Deliver deliver) : _deliver(std::move(deliver)) {}

    // Its own canvas above the app's, on a persistent object; closed at first.
    static Engine::Ref<TypedSpeechLine> Create(Deliver deliver);

    bool IsOpen() const noexcept { return _open; }
    const std::string& Line() const noexcept { return _line; }

  protected:
    void Update() override;

  private:
    void SetOpen(bool open);
    void Show();

    Deliver _deliver;
    Engine::Ref<Engine::UI::Text> _text;
    bool _open = false;
    std::string _line;
};

}  // namespace App
