#pragma once
// What the header bar shows. Setups are compared by identity (the shared pointer), never by value.
#include <memory>

#include "ui/navigation/navigation_types.h"

namespace UI::Shell {

class HeaderSetup {
  public:
    HeaderSetup(bool headerEnabled, bool settingsButtonEnabled, Zorbin::Navigation::Action closeButtonHandler,
                float fadeDuration, Zorbin::Navigation::Action onSettingsOpen,
                Zorbin::Navigation::Action onSettingsClose)
        : headerEnabled(headerEnabled),
          settingsButtonEnabled(settingsButtonEnabled),
          closeButtonHandler(std::move(closeButtonHandler)),
          fadeDuration(fadeDuration),
          onSettingsOpen(std::move(onSettingsOpen)),
          onSettingsClose(std::move(onSettingsClose)) {}

    // The bar's container is shown.
    const bool headerEnabled;
    // Asks for the settings button; it shows only when there is no close handler.
    const bool settingsButtonEnabled;
    // When set, the back button shows and a press calls it instead of popping the root stack.
    const Zorbin::Navigation::Action closeButtonHandler;
    // Carried along; the buttons always fade over 0.2 s.
    const float fadeDuration;
    // Called when settings is pressed, before the settings screen is pushed.
    const Zorbin::Navigation::Action onSettingsOpen;
    // Handed to the settings screen as its "OnClose".
    const Zorbin::Navigation::Action onSettingsClose;
};

using HeaderSetupPtr = std::shared_ptr<const HeaderSetup>;

// A root screen that dictates the bar while it is the top of the root stack. It may return a new
// setup on every read.
class IHeaderSetupProvider {
  public:
    virtual ~IHeaderSetupProvider() = default;
    virtual HeaderSetupPtr HeaderSetup() const = 0;
};

}  // namespace UI::Shell
