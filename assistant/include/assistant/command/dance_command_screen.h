#pragma once
// The overlay shown on the main scene's stack while the pet dances: its button stops the dance.
// The chat screen brings the screen's view; this is the part the dance relies on.
#include "async/completion_source.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "ui/navigation/stack_screen.h"

class DanceCommandScreen final : public Zorbin::Navigation::StackScreen {
  public:
    // Completed by the stop button; cancelled when the screen goes without it.
    Async::CompletionSource<>& CompletionSource() noexcept { return _completionSource; }

    // Template field.
    void SetStopButton(Engine::Ref<Engine::UI::Button> stopButton) { _stopButton = std::move(stopButton); }
    const Engine::Ref<Engine::UI::Button>& StopButton() const noexcept { return _stopButton; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Stop();

    Engine::Ref<Engine::UI::Button> _stopButton;
    Async::CompletionSource<> _completionSource;
};
