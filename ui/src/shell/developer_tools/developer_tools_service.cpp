/*
 * Guards the developer tools behind a build kind and a keyed switch. A debug build is allowed
 * outright; any other needs the switch, which RequestAccess turns on only after a passed age
 * check. Turning on and turning off share SetSwitch, which raises the change event only when the
 * answer of IsAllowed differs.
 */
#include "ui/shell/developer_tools/developer_tools_service.h"

#include <utility>

#include "di/container.h"
#include "engine/exceptions.h"
#include "engine/log.h"

namespace Utils::DeveloperTools {

using UI::Shell::AgeCheck::AgeCheckPlacement;
using UI::Shell::AgeCheck::AgeCheckResult;

DeveloperToolsService::DeveloperToolsService(
    std::shared_ptr<UI::Shell::AgeCheck::AgeCheckAlertPresenter> ageCheck, BuildKind build)
    : _ageCheck(std::move(ageCheck)), _build(build) {
    if (!_ageCheck) throw System::ArgumentNullException("DeveloperToolsService needs the parents' check");
}

bool DeveloperToolsService::IsAllowed() const {
    return _build == BuildKind::Debug || _switch.Get(kEnabled, false);
}

Async::Task<bool> DeveloperToolsService::RequestAccess() {
    return Unlock(shared_from_this());
}

// The coroutine owns a shared pointer to the service, so the service outlives the wait for the
// check.
Async::Task<bool> DeveloperToolsService::Unlock(std::shared_ptr<DeveloperToolsService> self) {
    if (self->IsAllowed()) co_return true;
    // Only a passed check opens the tools; this placement is never left unchecked.
    const AgeCheckResult result = co_await self->_ageCheck->Present(AgeCheckPlacement::DeveloperTools);
    // Asks again instead of returning false, since the switch may have changed during the wait.
    if (result != AgeCheckResult::Passed) co_return self->IsAllowed();
    Engine::Debug::LogWarning("Developer tools turned on for this device");
    self->SetSwitch(true);
    co_return self->IsAllowed();
}

void DeveloperToolsService::TurnOff() {
    SetSwitch(false);
}

// In a debug build IsAllowed is true before and after, so no event is raised.
void DeveloperToolsService::SetSwitch(bool on) {
    const bool before = IsAllowed();
    if (on)
        _switch.Set(kEnabled, true);
    else
        _switch.Delete(kEnabled);
    if (IsAllowed() != before) _onAllowedChange.Invoke(IsAllowed());
}

void DeveloperToolsInstaller::InstallBindings(Di::Container& container) {
    container.BindInterfacesAndSelfTo<DeveloperToolsService>().AsSingle();
}

}  // namespace Utils::DeveloperTools
