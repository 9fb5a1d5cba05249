/*
 * Logs start-up failures, keeps the first as the cause and raises an alert for it. ReportFailureOf
 * wraps a start-up task and sends its errors to Report, and ProgressText formats progress for the
 * log.
 */
#include "app/bootstrap/start_up_failure.h"

#include <cstdio>
#include <utility>

#include "async/exceptions.h"
#include "engine/log.h"
#include "ui/modals/start_up_failed_alert.h"

namespace Services::Bootstrap {

StartUpFailure::StartUpFailure(std::shared_ptr<Zorbin::Navigation::QueueNavigator> alertsNavigator)
    : _alertsNavigator(std::move(alertsNavigator)) {}

void StartUpFailure::Report(std::string_view what, std::exception_ptr error) {
    std::string text = "[Bootstrap] " + std::string(what) + ": " + Engine::Debug::Describe(error);
    Engine::Debug::LogError(text);
    // The first cause wins: later reports are logged but neither replace it nor queue another
    // alert.
    if (_cause) return;
    _cause = std::move(text);
    if (!_alertsNavigator) return;
    // Reporting runs where the start-up ended; a failing alert must not hide the failure itself.
    try {
        _alertsNavigator->Enqueue<UI::Root::AlertsNavigator::StartUpFailedAlert>();
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    }
}

Async::Task<> ReportFailureOf(Async::Task<> startUp, std::shared_ptr<StartUpFailure> failure,
                              std::function<std::string()> onFailed) {
    try {
        co_await startUp;
    } catch (const Async::OperationCanceledException&) {
        // Cancellation is not a failure, so it passes to the awaiting caller unreported.
        throw;
    } catch (...) {
        // onFailed runs before Report, so a loader it dequeues is gone before the alert is queued.
        failure->Report(onFailed(), std::current_exception());
    }
}

std::string ProgressText(float progress) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(progress));
    return text;
}

}  // namespace Services::Bootstrap
