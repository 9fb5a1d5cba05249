#pragma once
// The parental check as the flows ask for it:
//
//     if (co_await presenter->Present(AgeCheckPlacement::SignIn) == AgeCheckResult::Failed) co_return;
//
// Present answers NotRequired where the check does not apply, otherwise the check's outcome. The
// parents' placements are always checked; the remote list "ageCheckPlacements" (a JSON array of
// placement numbers) adds the others. A list that cannot be read is logged and every placement is
// checked. A flow that asks while a check is showing awaits that same check.
#include <memory>
#include <optional>

#include "async/task.h"
#include "di/injection.h"
#include "di/installer.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/queue_navigator.h"
#include "ui/shell/age_check/age_check_placement.h"

namespace UI::Shell::AgeCheck {

class AgeCheckAlertPresenter final {
  public:
    using Inject = Di::Args<Services::RemoteConfig::IRemoteConfigService,
                            Di::Id<Zorbin::Navigation::QueueNavigator, UI::NavigatorsIds::AlertsNavigator>>;

    AgeCheckAlertPresenter(std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> remoteConfigService,
                           std::shared_ptr<Zorbin::Navigation::QueueNavigator> alertsNavigator);

    Async::Task<AgeCheckResult> Present(AgeCheckPlacement placement);
    // Whether Present checks at this placement; never throws.
    bool IsRequired(AgeCheckPlacement placement);

  private:
    // Holds its own handle on the queue: a check may still be showing when the presenter goes.
    static Async::Task<AgeCheckResult> Run(
        std::shared_ptr<Zorbin::Navigation::QueueNavigator> alertsNavigator, bool closeOffered);

    std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> _remoteConfigService;
    std::shared_ptr<Zorbin::Navigation::QueueNavigator> _alertsNavigator;
    std::optional<Async::Task<AgeCheckResult>> _running;
};

// Binds the presenter as one instance; the alerts queue must hold an AgeCheckAlert template.
class AgeCheckInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace UI::Shell::AgeCheck
