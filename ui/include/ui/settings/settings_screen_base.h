#pragma once
// The parents' settings page on the root stack. For now it is the page's frame: its close button
// calls the opener's "OnClose" callback (when one was bound) and then goes back on its navigator.
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "ui/navigation/navigation_types.h"
#include "ui/navigation/screen_template.h"
#include "ui/navigation/stack_screen.h"

namespace UI::Navigation::Scenes::Main::Screens::SettingsScreen {

class SettingsScreen final : public Zorbin::Navigation::StackScreen {
  public:
    static constexpr char OnCloseId[] = "OnClose";

    void Inject(Di::Container& container) override;

    // Template field.
    void SetCloseButton(Engine::Ref<Engine::UI::Button> closeButton) {
        _closeButton = std::move(closeButton);
    }
    const Engine::Ref<Engine::UI::Button>& CloseButton() const noexcept { return _closeButton; }

    void Close();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    Engine::Ref<Engine::UI::Button> _closeButton;
    Zorbin::Navigation::Action onClose;
};

// A full-screen page with its close button at the top left, below the header strip.
Zorbin::Navigation::ScreenTemplate SettingsScreenTemplate();

}  // namespace UI::Navigation::Scenes::Main::Screens::SettingsScreen
