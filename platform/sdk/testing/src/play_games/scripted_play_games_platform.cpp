/*
 * Answers sign-ins and code requests from scripted values, either at once or when the test
 * releases them. Authenticate and RequestServerSideAccess log the call, then queue the callback if
 * a hold is set or else pass it to AnswerSignIn or AnswerCode. CompleteSignIn and DeliverCode
 * later take the oldest callback down the same path. Turning a hold off doesn't release what
 * already waits.
 */
#include "sdk/play_games/scripted_play_games_platform.h"

#include <algorithm>
#include <utility>

#include "engine/exceptions.h"

namespace Sdk::Testing {

using PlayGames::SignInStatus;

void ScriptedPlayGamesPlatform::SetSignedIn(std::string userId) {
    _signedIn = true;
    _signedInId = std::move(userId);
}

void ScriptedPlayGamesPlatform::SignOut() {
    _signedIn = false;
    _signedInId.clear();
}

void ScriptedPlayGamesPlatform::SetDebugLogEnabled(bool enabled) {
    _calls.push_back(enabled ? "SetDebugLogEnabled(true)" : "SetDebugLogEnabled(false)");
}

void ScriptedPlayGamesPlatform::Activate() {
    _calls.emplace_back("Activate");
}

void ScriptedPlayGamesPlatform::Authenticate(std::function<void(SignInStatus)> callback) {
    if (!callback) throw System::ArgumentNullException("Authenticate needs a callback");
    _calls.emplace_back("Authenticate");
    if (_holdSignIn) {
        _pendingSignIns.push_back(std::move(callback));
        return;
    }
    AnswerSignIn(callback);
}

void ScriptedPlayGamesPlatform::RequestServerSideAccess(bool forceRefreshToken,
                                                        std::function<void(std::string)> callback) {
    if (!callback) throw System::ArgumentNullException("RequestServerSideAccess needs a callback");
    _calls.push_back(forceRefreshToken ? "RequestServerSideAccess(true)" : "RequestServerSideAccess(false)");
    if (_holdCodes) {
        _pendingCodes.push_back(std::move(callback));
        return;
    }
    AnswerCode(callback);
}

void ScriptedPlayGamesPlatform::CompleteSignIn() {
    if (_pendingSignIns.empty()) throw System::InvalidOperationException("No sign-in waits for an answer");
    // Taken off the queue before it is answered, so a callback that signs in again leaves the
    // queue in order.
    auto callback = std::move(_pendingSignIns.front());
    _pendingSignIns.pop_front();
    AnswerSignIn(callback);
}

void ScriptedPlayGamesPlatform::DeliverCode() {
    if (_pendingCodes.empty()) throw System::InvalidOperationException("No code request waits for an answer");
    auto callback = std::move(_pendingCodes.front());
    _pendingCodes.pop_front();
    AnswerCode(callback);
}

std::size_t ScriptedPlayGamesPlatform::CountOf(const std::string& call) const {
    return static_cast<std::size_t>(std::count(_calls.begin(), _calls.end(), call));
}

void ScriptedPlayGamesPlatform::AnswerSignIn(const std::function<void(SignInStatus)>& callback) {
    // The status and user id are read when the answer is given, so a held sign-in follows values
    // set after it was made. A failure doesn't sign out a user who is already in.
    if (_status == SignInStatus::Success) SetSignedIn(_userId);
    callback(_status);
}

// Sign-in is checked at delivery, and a request refused for it uses up no queued code.
void ScriptedPlayGamesPlatform::AnswerCode(const std::function<void(std::string)>& callback) {
    // As on the phone: nobody signed in, no code.
    if (!_signedIn) return callback(std::string());
    // With "a" and "b" queued and "c" as the lasting code, four requests get a, b, c and c.
    std::string code = _code;
    if (!_queuedCodes.empty()) {
        code = std::move(_queuedCodes.front());
        _queuedCodes.pop_front();
    }
    callback(std::move(code));
}

}  // namespace Sdk::Testing
