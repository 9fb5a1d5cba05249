#pragma once
// Permissions for tests: requests wait until the test answers them, optionally between a loss
// and a regain of the app's focus (Engine::Application), as the system dialog causes.
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sdk/permissions/permission_platform.h"

namespace Sdk::Testing {

class ScriptedPermissionPlatform final : public Permissions::IPermissionPlatform {
  public:
    enum class Focus { Kept, LostAndRegained };

    void SetAuthorized(const std::string& permission, bool authorized);

    bool HasUserAuthorizedPermission(const std::string& permission) const override;
    void RequestUserPermission(const std::string& permission,
                               std::shared_ptr<Permissions::PermissionCallbacks> callbacks) override;
    void OpenAppSettings() override { ++_settingsOpens; }

    // Answers the oldest waiting request of the permission; a grant also authorises it (after the
    // focus is lost, when it is). Throws System::InvalidOperationException when none waits.
    void Answer(const std::string& permission, Permissions::PermissionAnswer answer,
                Focus focus = Focus::Kept);
    // Raises an answer on the callbacks of the last request without one waiting, as a platform
    // that answers twice or late would.
    void RaiseStray(const std::string& permission, Permissions::PermissionAnswer answer);

    std::size_t Waiting(const std::string& permission) const;
    // Every request in order, by permission name.
    const std::vector<std::string>& Requests() const { return _requests; }
    int SettingsOpens() const { return _settingsOpens; }

  private:
    struct Pending {
        std::string permission;
        std::shared_ptr<Permissions::PermissionCallbacks> callbacks;
    };

    std::set<std::string, std::less<>> _authorized;
    std::vector<Pending> _pending;
    std::shared_ptr<Permissions::PermissionCallbacks> _lastCallbacks;
    std::vector<std::string> _requests;
    int _settingsOpens = 0;
};

}  // namespace Sdk::Testing
