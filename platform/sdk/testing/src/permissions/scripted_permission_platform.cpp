/*
 * Queues permission requests until the test answers them. RequestUserPermission never raises
 * anything itself: Answer takes the oldest request for a permission and raises its callbacks,
 * while RaiseStray reuses the last callbacks without touching the queue. The authorised set
 * changes through SetAuthorized or a granted Answer.
 */
#include "sdk/permissions/scripted_permission_platform.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/exceptions.h"

namespace Sdk::Testing {

using Permissions::PermissionAnswer;

void ScriptedPermissionPlatform::SetAuthorized(const std::string& permission, bool authorized) {
    if (authorized) {
        _authorized.insert(permission);
    } else {
        _authorized.erase(permission);
    }
}

bool ScriptedPermissionPlatform::HasUserAuthorizedPermission(const std::string& permission) const {
    return _authorized.contains(permission);
}

void ScriptedPermissionPlatform::RequestUserPermission(
    const std::string& permission, std::shared_ptr<Permissions::PermissionCallbacks> callbacks) {
    if (!callbacks) throw System::ArgumentNullException("RequestUserPermission needs the callbacks object");
    _requests.push_back(permission);
    _lastCallbacks = callbacks;
    // Repeated requests for one permission each get their own entry, and each needs its own
    // Answer.
    _pending.push_back({permission, std::move(callbacks)});
}

void ScriptedPermissionPlatform::Answer(const std::string& permission, PermissionAnswer answer, Focus focus) {
    auto found = std::find_if(_pending.begin(), _pending.end(),
                              [&](const Pending& p) { return p.permission == permission; });
    if (found == _pending.end())
        throw System::InvalidOperationException("No request for \"" + permission + "\" waits for an answer");
    // Copied out and erased before the answer is raised, because a callback may request again, and
    // that push would invalidate the iterator.
    auto callbacks = found->callbacks;
    _pending.erase(found);
    if (focus == Focus::LostAndRegained) Engine::Application::SetFocus(false);
    // Done before Raise, so the callback finds the permission authorised. A denial leaves an
    // earlier authorisation in place.
    if (answer == PermissionAnswer::Granted) _authorized.insert(permission);
    callbacks->Raise(permission, answer);
    if (focus == Focus::LostAndRegained) Engine::Application::SetFocus(true);
}

void ScriptedPermissionPlatform::RaiseStray(const std::string& permission, PermissionAnswer answer) {
    if (!_lastCallbacks) throw System::InvalidOperationException("No request was made yet");
    // A stray grant doesn't authorise the permission.
    _lastCallbacks->Raise(permission, answer);
}

std::size_t ScriptedPermissionPlatform::Waiting(const std::string& permission) const {
    return static_cast<std::size_t>(std::count_if(
        _pending.begin(), _pending.end(), [&](const Pending& p) { return p.permission == permission; }));
}

}  // namespace Sdk::Testing
