#pragma once
// What the shell knows of the parents' settings page, which the header's settings button pushes on
// the root stack: its "OnClose" parameter and its close. The page itself (ui/settings, library
// ui_settings) builds on the account and onboarding services, which build on this library.
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "ui/navigation/navigation_types.h"
#include "ui/navigation/stack_screen.h"

namespace UI::Navigation::Scenes::Main::Screens::SettingsScreen {

class SettingsScreenBase : public Zorbin::Navigation::StackScreen {
  public:
    static constexpr char OnCloseId[] = "OnClose";

    void Inject(Di::Container& container) override;

    // Template field.
    void SetCloseButton(Engine::Ref<Engine::UI::Button> closeButton) {
        _closeButton = std::move(closeButton);
    }
    const Engine::Ref<Engine::UI::Button>& CloseButton() const noexcept { return _closeButton; }

    // Calls the opener's "OnClose" (when one was bound), then goes back on its navigator.
    void Close();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    Engine::Ref<Engine::UI::Button> _closeButton;
    Zorbin::Navigation::Action onClose;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::SettingsScreen
