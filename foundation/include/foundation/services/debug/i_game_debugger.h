#pragma once
// The in-app debug options panel, as the services that react to it see it.
#include "foundation/utils/events.h"

namespace Services::Debug {

class IGameDebugger {
  public:
    virtual ~IGameDebugger() = default;

    // Raised with true when the panel is shown and false when it is hidden; never while the
    // remote "isDebuggerEnabled" is off.
    virtual Utils::Events::Event<bool>& OnDebugConsoleStatusChange() = 0;
};

}  // namespace Services::Debug
