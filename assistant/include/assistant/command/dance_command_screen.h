#pragma once
// The overlay on the main scene's stack while the pet dances: a tap anywhere on it ends the dance.
// While it is enabled it hides the root header bar; the bar's setup goes with the overlay, so no
// setup of a gone screen is left on the header.
#include <memory>

#include "async/completion_source.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "ui/navigation/stack_screen.h"
#include "ui/shell/header/header.h"
#include "ui/shell/header/header_setup.h"

class DanceCommandScreen final : public Zorbin::Navigation::StackScreen {
  public:
    static constexpr float kHeaderFadeDuration = 0.2f;

    // Completed by the first tap; cancelled when the screen goes without one.
    Async::CompletionSource<>& CompletionSource() noexcept { return _completionSource; }

    // The root header bar, when there is one.
    void Inject(Di::Container& container) override;

    // Template fields: the tap target, and an object destroyed once the overlay is disabled.
    void SetStopButton(Engine::Ref<Engine::UI::Button> stopButton) { button = std::move(stopButton); }
    const Engine::Ref<Engine::UI::Button>& StopButton() const noexcept { return button; }
    void SetDiscoInstance(Engine::Ref<Engine::GameObject> instance) { discoInstance = std::move(instance); }

    void OnButtonClick();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    std::shared_ptr<UI::Shell::Header> header;
    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::GameObject> discoInstance;
    Async::CompletionSource<> _completionSource;
    UI::Shell::HeaderSetupPtr headerSetup;
};
