#pragma once
// Where a start-up that threw ends up. The app and the game start-up each run once and nothing
// retries them, so a failure must not leave the splash screen up without a word: it is logged
// with its cause, the failure alert goes up on the root alerts queue, and the cause is kept for
// whoever runs the app (the headless runner ends on it).
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "async/task.h"
#include "di/injection.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/queue_navigator.h"

namespace Services::Bootstrap {

class StartUpFailure final {
  public:
    using Inject = Di::Args<
        Di::Optional<Di::Id<Zorbin::Navigation::QueueNavigator, UI::NavigatorsIds::AlertsNavigator>>>;

    // Without a navigator a failure is only logged and kept.
    explicit StartUpFailure(std::shared_ptr<Zorbin::Navigation::QueueNavigator> alertsNavigator = nullptr);

    // Logs one error, `what` followed by the cause (as "[Bootstrap] The app start-up failed at
    // progress 0.30: <kind>: <message>"); the first failure also shows the alert and is kept.
    void Report(std::string_view what, std::exception_ptr error);

    // The first failure's log text; empty while the start-up has not failed.
    const std::optional<std::string>& Cause() const noexcept { return _cause; }

  private:
    std::shared_ptr<Zorbin::Navigation::QueueNavigator> _alertsNavigator;
    std::optional<std::string> _cause;
};

// Awaits a start-up and reports its fault to `failure`; `onFailed` runs first, tidies up what the
// start-up left, and names the failure ("The game start-up failed"). A teardown's cancellation is
// no failure and passes through.
Async::Task<> ReportFailureOf(Async::Task<> startUp, std::shared_ptr<StartUpFailure> failure,
                              std::function<std::string()> onFailed);

// Start-up progress as the log shows it: two decimals ("0.30").
std::string ProgressText(float progress);

}  // namespace Services::Bootstrap
