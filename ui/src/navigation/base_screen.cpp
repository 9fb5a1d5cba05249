/*
 * Default lifecycle steps for screens: each finishes at once by calling its callback, and the
 * active ones also switch the per-frame polling of data binders on or off.
 */
#include "ui/navigation/base_screen.h"

#include "engine/exceptions.h"

namespace Zorbin::Navigation {

void BaseScreen::OnAppear(Action onComplete) {
    if (onComplete) onComplete();
}

void BaseScreen::OnDisappear(Action onComplete) {
    if (onComplete) onComplete();
}

void BaseScreen::OnBecameActive(Action onComplete) {
    // The callback runs first, so binders are still off while it executes.
    if (onComplete) onComplete();
    _isDataBindersEnabled = true;
}

void BaseScreen::OnBecameInactive(Action onComplete) {
    if (onComplete) onComplete();
    _isDataBindersEnabled = false;
}

void BaseScreen::LateUpdate() {
    if (!_isDataBindersEnabled) return;
    _pollingBinders = true;
    try {
        for (const auto& binder : _dataBinders) binder->UpdateBindingData();
    } catch (...) {
        // Reset on failure too; otherwise ThrowIfPollingBinders would keep throwing after one
        // failed binder.
        _pollingBinders = false;
        throw;
    }
    _pollingBinders = false;
}

// Guards the range-for in LateUpdate, whose iterators a change to the binder list could
// invalidate.
void BaseScreen::ThrowIfPollingBinders() const {
    if (_pollingBinders)
        throw System::InvalidOperationException(
            "Collection was modified; enumeration operation may not execute.");
}

}  // namespace Zorbin::Navigation
