/*
 * Decides whether a placement needs the age check and, if so, runs the alert through the alerts
 * queue and reports the outcome. Present answers NotRequired at once when no check is needed;
 * otherwise it starts Run, which enqueues the alert, awaits its result and takes it off the queue.
 * While one check is running, later calls share its task.
 */
#include "ui/shell/age_check/age_check_alert_presenter.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "di/container.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "ui/shell/age_check/age_check_alert.h"

namespace UI::Shell::AgeCheck {

AgeCheckAlertPresenter::AgeCheckAlertPresenter(
    std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> remoteConfigService,
    std::shared_ptr<Zorbin::Navigation::QueueNavigator> alertsNavigator)
    : _remoteConfigService(std::move(remoteConfigService)), _alertsNavigator(std::move(alertsNavigator)) {
    if (!_remoteConfigService || !_alertsNavigator)
        throw System::ArgumentNullException(
            "AgeCheckAlertPresenter needs remote configuration and the alerts queue");
}

bool AgeCheckAlertPresenter::IsRequired(AgeCheckPlacement placement) {
    // Parental placements are checked whatever the remote configuration says.
    if (IsParental(placement)) return true;
    try {
        const auto placements = _remoteConfigService->GetValue<std::vector<int>>("ageCheckPlacements");
        for (int configured : placements)
            if (configured == static_cast<int>(placement)) return true;
        return false;
    } catch (const std::exception& error) {
        Engine::Debug::LogError(
            std::string("[AgeCheck] Unreadable \"ageCheckPlacements\", checking every placement: ") +
            error.what());
        // A configuration that cannot be read leads to a check, not to a free pass.
        return true;
    }
}

Async::Task<AgeCheckResult> AgeCheckAlertPresenter::Present(AgeCheckPlacement placement) {
    if (!IsRequired(placement)) return Async::FromResult(AgeCheckResult::NotRequired);
    // Prevents a second alert from being queued. The caller gets the running check's outcome, even
    // if it asked for another placement.
    if (_running && !_running->IsCompleted()) return *_running;
    bool closeOffered = IsParental(placement);
    try {
        // Parental placements offer the button without reading the setting. For the others a
        // failed read leaves it hidden, and the check still goes ahead.
        closeOffered = closeOffered || _remoteConfigService->GetValue<bool>("showAgeCheckScreenCloseButton");
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("[AgeCheck] ") + error.what());
    }
    // The queue is passed as a shared pointer by value, so the coroutine owns a reference to it
    // during the wait.
    _running = Run(_alertsNavigator, closeOffered);
    return *_running;
}

Async::Task<AgeCheckResult> AgeCheckAlertPresenter::Run(
    std::shared_ptr<Zorbin::Navigation::QueueNavigator> alertsNavigator, bool closeOffered) {
    auto alert = alertsNavigator->Enqueue<AgeCheckAlert>();
    alert->SetCloseOffered(closeOffered);
    const bool passed = co_await alert->Result();
    // An alert that is already going (its queue cleared, the app closing) is not dequeued again.
    if (alert.IsAlive() && !alert->Leaving())
        alertsNavigator->Dequeue(Engine::Ref<Zorbin::Navigation::QueueScreen>(alert));
    co_return passed ? AgeCheckResult::Passed : AgeCheckResult::Failed;
}

void AgeCheckInstaller::InstallBindings(Di::Container& container) {
    // `_running` lives in the presenter, so callers share a running check only if they share the
    // one instance.
    container.Bind<AgeCheckAlertPresenter>().AsSingle();
}

}  // namespace UI::Shell::AgeCheck
