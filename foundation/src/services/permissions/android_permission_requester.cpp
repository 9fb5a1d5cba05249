/*
 * Turns the platform's permission callbacks into one awaitable answer per permission name.
 * GrantPermission parks a completion source in _permissionRequestTCS, the platform reports through
 * the handlers registered in the constructor, and Answer takes the source out again and completes
 * it. Callers that ask for the same name in the meantime share the pending answer. Two more pieces
 * of state, both keyed by permission name, steer later requests: the number of tries and the
 * never-ask-again flag.
 */
#include "foundation/services/permissions/android_permission_requester.h"

#include "engine/exceptions.h"

namespace Services::Permissions {

using Handler = Sdk::Permissions::PermissionCallbacks::Handler;

AndroidPermissionRequester::AndroidPermissionRequester(
    std::shared_ptr<Sdk::Permissions::IPermissionPlatform> platform)
    : _platform(std::move(platform)),
      _callback(std::make_shared<Sdk::Permissions::PermissionCallbacks>()),
      _permissionNeverAskAgain(std::string(kNeverAskAgainPrefix)) {
    if (!_platform)
        throw System::ArgumentNullException("AndroidPermissionRequester needs the permission platform");
    // Registered once: the platform may keep the callbacks object past this requester, so the
    // destructor takes them off again.
    _callback->AddPermissionGranted(Handler(this, &AndroidPermissionRequester::HandlePermissionGranted));
    _callback->AddPermissionDenied(Handler(this, &AndroidPermissionRequester::HandelPermissionDenied));
    _callback->AddPermissionDeniedAndDontAskAgain(
        Handler(this, &AndroidPermissionRequester::HandlePermissionDeniedAndDontAskAgain));
}

AndroidPermissionRequester::~AndroidPermissionRequester() {
    _callback->RemovePermissionGranted(Handler(this, &AndroidPermissionRequester::HandlePermissionGranted));
    _callback->RemovePermissionDenied(Handler(this, &AndroidPermissionRequester::HandelPermissionDenied));
    _callback->RemovePermissionDeniedAndDontAskAgain(
        Handler(this, &AndroidPermissionRequester::HandlePermissionDeniedAndDontAskAgain));
}

Async::Task<bool> AndroidPermissionRequester::GrantPermission(std::string permission) {
    // Keeps the requester alive across the await, which may outlast the caller's pointer; the
    // object must therefore be owned by a shared_ptr.
    auto self = shared_from_this();
    if (_platform->HasUserAuthorizedPermission(permission)) co_return true;

    auto waiting = _permissionRequestTCS.find(permission);
    if (waiting != _permissionRequestTCS.end()) {
        // The system request is already up; a second one would only answer the same question.
        Async::Task<bool> shared = waiting->second.Task();
        co_return co_await shared;
    }

    // The count starts at 1 and is raised before each system request, so it reads 2 once the first
    // request is out. It is compared before it is raised.
    int& tries = _permissionTries.try_emplace(permission, 1).first->second;
    if (IsNeverAskAgain(permission) || tries > MAX_ATTEMPTS) OpenAppSettings();

    Async::CompletionSource<bool> answer;
    // Stored before the platform is called: an answer that comes inside RequestUserPermission
    // would otherwise find no waiting entry in Answer and be dropped, and the await below would
    // not end.
    _permissionRequestTCS.insert_or_assign(permission, answer);
    ++tries;
    _platform->RequestUserPermission(permission, _callback);  // may answer at once
    Async::Task<bool> result = answer.Task();
    co_return co_await result;
}

bool AndroidPermissionRequester::IsNeverAskAgain(const std::string& permission) const {
    return _permissionNeverAskAgain.Get(permission, false);
}

void AndroidPermissionRequester::OpenAppSettings() {
    _platform->OpenAppSettings();
}

void AndroidPermissionRequester::HandlePermissionGranted(const std::string& permission) {
    Answer(permission, true);
}

void AndroidPermissionRequester::HandelPermissionDenied(const std::string& permission) {
    Answer(permission, false);
}

void AndroidPermissionRequester::HandlePermissionDeniedAndDontAskAgain(const std::string& permission) {
    // Set before the answer goes out, so a caller that asks again on being resumed already meets
    // the flag.
    _permissionNeverAskAgain.Set(permission, true);
    Answer(permission, false);
}

int AndroidPermissionRequester::Tries(const std::string& permission) const {
    auto found = _permissionTries.find(permission);
    return found == _permissionTries.end() ? 0 : found->second;
}

void AndroidPermissionRequester::Answer(const std::string& permission, bool granted) {
    auto waiting = _permissionRequestTCS.find(permission);
    if (waiting == _permissionRequestTCS.end()) return;  // nobody asked: dropped
    // Copied and erased before completion, because a resumed waiter may call GrantPermission
    // again; with the old entry gone, that call starts a new request instead of joining the
    // finished one.
    Async::CompletionSource<bool> source = waiting->second;
    _permissionRequestTCS.erase(waiting);
    source.TrySetResult(granted);
}

}  // namespace Services::Permissions
