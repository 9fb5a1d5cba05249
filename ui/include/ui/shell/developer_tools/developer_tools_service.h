#pragma once
// The developer switch behind the parents' check. It is device-local (never uploaded) and only
// RequestAccess, after a passed check at the DeveloperTools placement, turns it on.
#include <memory>

#include "di/injection.h"
#include "di/installer.h"
#include "foundation/utils/developer_tools/i_developer_tools.h"
#include "foundation/utils/persistent/persistent_dictionaries.h"
#include "ui/shell/age_check/age_check_alert_presenter.h"

namespace Utils::DeveloperTools {

class DeveloperToolsService final : public IDeveloperTools,
                                    public std::enable_shared_from_this<DeveloperToolsService> {
  public:
    using Interfaces = Di::Interfaces<IDeveloperTools>;
    using Inject = Di::Args<UI::Shell::AgeCheck::AgeCheckAlertPresenter>;

    static constexpr char kPrefix[] = "DEVELOPER_TOOLS";
    static constexpr char kEnabled[] = "ENABLED";

    explicit DeveloperToolsService(std::shared_ptr<UI::Shell::AgeCheck::AgeCheckAlertPresenter> ageCheck,
                                   BuildKind build = ThisBuild());

    bool IsAllowed() const override;
    Utils::Events::Event<bool>& OnAllowedChange() override { return _onAllowedChange; }
    Async::Task<bool> RequestAccess() override;
    void TurnOff() override;

  private:
    static Async::Task<bool> Unlock(std::shared_ptr<DeveloperToolsService> self);
    void SetSwitch(bool on);

    std::shared_ptr<UI::Shell::AgeCheck::AgeCheckAlertPresenter> _ageCheck;
    BuildKind _build;
    Utils::Persistent::PersistentBoolDictionary _switch{kPrefix};
    Utils::Events::InvokableEvent<bool> _onAllowedChange;
};

// Binds the switch as the app's IDeveloperTools; needs the AgeCheckInstaller's presenter.
class DeveloperToolsInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Utils::DeveloperTools
