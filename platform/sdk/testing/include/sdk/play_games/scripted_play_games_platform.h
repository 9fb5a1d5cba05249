#pragma once
// Play Games sign-in for tests. By default every call answers at once with the scripted status,
// user id and codes; with a hold set, the callbacks wait until the test releases them (or never,
// to let a caller's time-out run out).
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "sdk/play_games/play_games_platform.h"

namespace Sdk::Testing {

class ScriptedPlayGamesPlatform final : public PlayGames::IPlayGamesPlatform {
  public:
    // What the next sign-ins answer; a success signs in `userId`.
    void SetSignInStatus(PlayGames::SignInStatus status) { _status = status; }
    void SetUserId(std::string userId) { _userId = std::move(userId); }
    // Signed in already, as after an earlier run's sign-in.
    void SetSignedIn(std::string userId);
    void SignOut();

    // Delivered to every code request once the queued codes are spent ("" to deliver none); a
    // request while nobody is signed in gets "".
    void SetServerAuthCode(std::string code) { _code = std::move(code); }
    // Delivered once each, in order, before the code above.
    void QueueServerAuthCode(std::string code) { _queuedCodes.push_back(std::move(code)); }

    void SetHoldSignIn(bool hold) { _holdSignIn = hold; }
    void SetHoldCodes(bool hold) { _holdCodes = hold; }
    // Answers the oldest held request. Throw System::InvalidOperationException when none waits.
    void CompleteSignIn();
    void DeliverCode();
    std::size_t PendingSignIns() const { return _pendingSignIns.size(); }
    std::size_t PendingCodeRequests() const { return _pendingCodes.size(); }

    void SetDebugLogEnabled(bool enabled) override;
    void Activate() override;
    void Authenticate(std::function<void(PlayGames::SignInStatus)> callback) override;
    bool IsAuthenticated() const override { return _signedIn; }
    std::string LocalUserId() const override { return _signedIn ? _signedInId : std::string(); }
    void RequestServerSideAccess(bool forceRefreshToken,
                                 std::function<void(std::string code)> callback) override;

    // Every platform call in order: "SetDebugLogEnabled(true)", "Activate", "Authenticate",
    // "RequestServerSideAccess(true)".
    const std::vector<std::string>& Calls() const { return _calls; }
    std::size_t CountOf(const std::string& call) const;

  private:
    void AnswerSignIn(const std::function<void(PlayGames::SignInStatus)>& callback);
    void AnswerCode(const std::function<void(std::string)>& callback);

    PlayGames::SignInStatus _status = PlayGames::SignInStatus::Success;
    std::string _userId = "g01234567890123456789";
    bool _signedIn = false;
    std::string _signedInId;
    std::string _code = "scripted-code";
    std::deque<std::string> _queuedCodes;
    bool _holdSignIn = false;
    bool _holdCodes = false;
    std::deque<std::function<void(PlayGames::SignInStatus)>> _pendingSignIns;
    std::deque<std::function<void(std::string)>> _pendingCodes;
    std::vector<std::string> _calls;
};

}  // namespace Sdk::Testing
