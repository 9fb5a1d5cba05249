#pragma once
// Permissions on the desktop, where no system dialog exists: a request is answered by the prompt
// policy one frame later, between a loss and a regain of the app's focus as a dialog would cause
// them. Answers are kept in the preferences store under "SDK_PERMISSIONS/<permission>", so a
// grant or a don't-ask-again outlives the run. A don't-ask-again permission is refused at once,
// without a dialog, as the phone does. Main thread only; needs a running player loop.
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/app_settings.h"
#include "engine/storage/preferences.h"
#include "sdk/permissions/permission_platform.h"

namespace Sdk::Permissions {

class DesktopPermissionPlatform final : public IPermissionPlatform,
                                        public std::enable_shared_from_this<DesktopPermissionPlatform> {
  public:
    static constexpr std::string_view kStorePrefix = "SDK_PERMISSIONS/";
    // The deployment setting of the policy: "grant" (the default), "deny" or "deny_and_dont_ask_again".
    static constexpr std::string_view kPolicySetting = "permissionPrompt";

    // Throws System::FormatException for a policy text it does not know.
    static PermissionAnswer PolicyFromSettings(const Engine::AppSettings* settings);

    DesktopPermissionPlatform(std::shared_ptr<Engine::IPreferences> preferences, PermissionAnswer policy);

    PermissionAnswer Policy() const noexcept { return _policy; }

    bool HasUserAuthorizedPermission(const std::string& permission) const override;
    void RequestUserPermission(const std::string& permission,
                               std::shared_ptr<PermissionCallbacks> callbacks) override;
    // Logs "[Permissions] app settings page"; there is nothing to switch on the desktop.
    void OpenAppSettings() override;

    // Keeps the user's answer.
    void Record(const std::string& permission, PermissionAnswer answer);

  private:
    enum class Stored { None = 0, Granted = 1, Denied = 2, DeniedAndDontAskAgain = 3 };

    Stored Read(const std::string& permission) const;
    static std::string Key(const std::string& permission);

    std::shared_ptr<Engine::IPreferences> _preferences;
    PermissionAnswer _policy;
};

}  // namespace Sdk::Permissions
