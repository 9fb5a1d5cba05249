#pragma once
// Waiting for a tap on a button from a flow.
#include "async/task.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"

namespace Utils {

class ButtonExtensions {
  public:
    // Completes at the button's first click after the call (its listener comes after those already
    // there). The listener goes when the wait ends; a button destroyed before it is clicked ends
    // the wait as cancelled. Throws Engine::MissingReferenceException for a destroyed button.
    static Async::Task<> AwaitSingleClick(Engine::Ref<Engine::UI::Button> button);
};

}  // namespace Utils
