#pragma once
// The header bar above every root screen: a back button on the left, a settings button on the
// right. It shows the setup of the root stack's top screen when that screen provides one,
// otherwise the last custom setup that a screen added, otherwise its default (bar hidden).
//
// Custom setups are noticed by polling once a frame, after the updates: an added or removed last
// entry re-selects at the next poll. Root-stack changes re-select at once. Each application
// fades the two buttons over 0.2 s (never both shown) and raises HeaderUpdated when the fades end.
#include <memory>
#include <vector>

#include "async/task.h"
#include "di/scene_loader.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "foundation/utils/events.h"
#include "ui/components/fading_button.h"
#include "ui/navigation/navigation_events.h"
#include "ui/navigation/stack_navigator.h"
#include "ui/shell/header/data_binding_view.h"
#include "ui/shell/header/header_setup.h"

namespace UI::Shell {

class Header final : public DataBindingView, public Di::IInjectable {
  public:
    using FadingButtonRef = Engine::Ref<UI::Components::FadingButton>;

    static constexpr float ButtonsFadeDuration = 0.2f;

    Header();

    // Template fields: the visible bar and its two buttons.
    void SetFields(Engine::Ref<Engine::RectTransform> container, FadingButtonRef backButton,
                   FadingButtonRef settingsButton);

    // The root screens navigator.
    void Inject(Di::Container& container) override;

    // Appends a setup; the last one counts. The same setup may be added more than once.
    void AddVisualSetup(HeaderSetupPtr setup);
    // Removes the first entry that is this setup, if any.
    void RemoveVisualSetup(const HeaderSetupPtr& setup);

    // While a tutorial runs, the back button calls `action` only.
    void OverrideBackButtonBehaviour(Zorbin::Navigation::Action action);
    void RestoreBackButtonBehaviour();

    const Engine::Ref<Engine::RectTransform>& Container() const noexcept { return _container; }
    const FadingButtonRef& BackButton() const noexcept { return _backButton; }
    const FadingButtonRef& SettingsButton() const noexcept { return _settingsButton; }
    // Raised after each application, once its fades have ended.
    Utils::Events::Event<>& HeaderUpdated() noexcept { return _headerUpdated; }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void OnActiveScreenChanged(Zorbin::Navigation::NavigationEvent<Zorbin::Navigation::StackScreen> event);
    void SelectSetup();
    // Started and not awaited.
    Async::Task<> ApplySetup(HeaderSetupPtr setup);
    void HandleBackButtonClick();
    void HandleSettingsButtonClick();

    Engine::Ref<Engine::RectTransform> _container;
    FadingButtonRef _backButton;
    FadingButtonRef _settingsButton;
    // Held weakly: the container that owns it also holds this header.
    std::weak_ptr<Zorbin::Navigation::StackNavigator> _screensNavigator;
    std::shared_ptr<Zorbin::Navigation::StackNavigator> ScreensNavigator() const;
    const HeaderSetupPtr _defaultSetup;
    std::vector<HeaderSetupPtr> _customSetupsStack;
    HeaderSetupPtr _activeSetup;
    Utils::Events::InvokableEvent<> _headerUpdated;
    bool _listening = false;
};

}  // namespace UI::Shell
