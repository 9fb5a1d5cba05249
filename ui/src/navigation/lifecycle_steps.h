#pragma once
// Calling a lifecycle step of a screen that may have been destroyed meanwhile (for example with
// its scene): a screen that is gone cannot run its transition, so its step counts as completed.
#include <utility>

#include "engine/objects/ref.h"
#include "ui/navigation/base_screen.h"

namespace Zorbin::Navigation::Detail {

using LifecycleStep = void (BaseScreen::*)(Action);

template <class TScreen>
void Step(const Engine::Ref<TScreen>& screen, LifecycleStep step, Action next) {
    if (auto alive = screen.Lock()) {
        (static_cast<BaseScreen&>(*alive).*step)(std::move(next));
    } else if (next) {
        next();
    }
}

}  // namespace Zorbin::Navigation::Detail
