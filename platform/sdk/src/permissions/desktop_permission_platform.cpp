/*
 * Stands in for the system's permission dialog on the desktop, answering by a fixed policy and
 * remembering answers in the preferences. A request first looks up the stored answer: a grant or a
 * permanent denial is raised at once, and anything else goes to AnswerLater, which records the
 * policy's answer and raises it a frame later. Callers must therefore cope with callbacks that run
 * either inside the request or after it.
 */
#include "sdk/permissions/desktop_permission_platform.h"

#include "async/task.h"
#include "async/waits.h"
#include "engine/application.h"
#include "engine/exceptions.h"
#include "engine/log.h"

namespace Sdk::Permissions {

namespace {
// The dialog: focus goes at once, the answer and the focus come back a frame later.
Async::Task<> AnswerLater(std::shared_ptr<DesktopPermissionPlatform> platform, std::string permission,
                          std::shared_ptr<PermissionCallbacks> callbacks, PermissionAnswer answer) {
    // Remembered so that an app that had no focus before the dialog isn't given it afterwards.
    bool hadFocus = Engine::Application::IsFocused();
    if (hadFocus) Engine::Application::SetFocus(false);
    co_await Async::NextFrame();
    // Recorded before it is raised, so a callback that calls HasUserAuthorizedPermission already
    // sees the new answer.
    platform->Record(permission, answer);
    callbacks->Raise(permission, answer);
    if (hadFocus) Engine::Application::SetFocus(true);
}
}  // namespace

// Without settings or without the key the policy is to grant. The match is exact, so "Deny" throws
// rather than passing for "deny".
PermissionAnswer DesktopPermissionPlatform::PolicyFromSettings(const Engine::AppSettings* settings) {
    if (!settings || !settings->Has(kPolicySetting)) return PermissionAnswer::Granted;
    const std::string& text = settings->GetString(kPolicySetting);
    if (text == "grant") return PermissionAnswer::Granted;
    if (text == "deny") return PermissionAnswer::Denied;
    if (text == "deny_and_dont_ask_again") return PermissionAnswer::DeniedAndDontAskAgain;
    throw System::FormatException("The setting \"permissionPrompt\" is \"" + text +
                                  "\"; it must be grant, deny or deny_and_dont_ask_again");
}

DesktopPermissionPlatform::DesktopPermissionPlatform(std::shared_ptr<Engine::IPreferences> preferences,
                                                     PermissionAnswer policy)
    : _preferences(std::move(preferences)), _policy(policy) {
    if (!_preferences)
        throw System::ArgumentNullException("DesktopPermissionPlatform needs the preferences store");
}

bool DesktopPermissionPlatform::HasUserAuthorizedPermission(const std::string& permission) const {
    return Read(permission) == Stored::Granted;
}

void DesktopPermissionPlatform::RequestUserPermission(const std::string& permission,
                                                      std::shared_ptr<PermissionCallbacks> callbacks) {
    if (!callbacks) throw System::ArgumentNullException("RequestUserPermission needs the callbacks object");
    switch (Read(permission)) {
        case Stored::Granted:
            callbacks->Raise(permission, PermissionAnswer::Granted);
            return;
        case Stored::DeniedAndDontAskAgain:
            callbacks->Raise(permission, PermissionAnswer::DeniedAndDontAskAgain);
            return;
        default:
            // A plain denial lands here too and is asked again. shared_from_this needs the
            // platform to be owned by a shared_ptr, and the task's copy keeps it alive until the
            // answer is recorded.
            AnswerLater(shared_from_this(), permission, std::move(callbacks), _policy).Forget();
    }
}

void DesktopPermissionPlatform::OpenAppSettings() {
    Engine::Debug::Log("[Permissions] app settings page");
}

void DesktopPermissionPlatform::Record(const std::string& permission, PermissionAnswer answer) {
    Stored stored = answer == PermissionAnswer::Granted  ? Stored::Granted
                    : answer == PermissionAnswer::Denied ? Stored::Denied
                                                         : Stored::DeniedAndDontAskAgain;
    _preferences->SetInt(Key(permission), static_cast<int>(stored));
}

DesktopPermissionPlatform::Stored DesktopPermissionPlatform::Read(const std::string& permission) const {
    int value = _preferences->GetInt(Key(permission), 0);
    // An unset key reads as 0. A number outside the enum's range, such as -1, counts as no answer,
    // so the permission is asked for again instead of being cast to a meaningless value.
    if (value < 0 || value > static_cast<int>(Stored::DeniedAndDontAskAgain)) return Stored::None;
    return static_cast<Stored>(value);
}

std::string DesktopPermissionPlatform::Key(const std::string& permission) {
    return std::string(kStorePrefix) + permission;
}

}  // namespace Sdk::Permissions
