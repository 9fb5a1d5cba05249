/*
 * Tracks whether the network is available and tells listeners when that changes. A running checker
 * tests at once and then after each interval; results pass through Report, which drops repeats.
 * The system checker trusts the engine's reachability, while the request checker fetches a status
 * file and adds a per-frame watch for a lost link. Stop cancels the token that the loops share.
 * Checkers must be owned by a shared_ptr, since the loops hold one to stay valid.
 */
#include "foundation/services/app_state/network_status_checkers.h"

#include <exception>
#include <utility>

#include "async/exceptions.h"
#include "async/waits.h"
#include "engine/exceptions.h"
#include "engine/net/reachability.h"
#include "engine/net/web_request.h"

namespace Zorbin::NetworkStatus {

StatusChecker::StatusChecker(int connectionTestInterval)
    : _connectionTestInterval(connectionTestInterval), _isConnected(IsReachable()) {
    // An interval of zero or less would leave the loop with no real pause between tests.
    if (connectionTestInterval <= 0)
        throw System::ArgumentOutOfRangeException("The connection test interval must be positive, not " +
                                                  std::to_string(connectionTestInterval) + " s");
}

StatusChecker::~StatusChecker() = default;

// Any kind of link counts. It shows that a network is there, not that a server answers.
bool StatusChecker::IsReachable() {
    return Engine::Net::Reachability::Current() != Engine::Net::NetworkReachability::NotReachable;
}

void StatusChecker::Start() {
    if (_isRunning) return;
    _isRunning = true;
    // A cancelled source stays cancelled, so every run needs a new one.
    _runSource.emplace();
    TestLoop(shared_from_this(), _runSource->Token()).Forget();
}

void StatusChecker::Stop() {
    _isRunning = false;
    // Ends the loop's wait now rather than at its end, so a quick Stop and Start never leaves
    // two loops testing.
    if (_runSource) std::exchange(_runSource, std::nullopt)->Cancel();
}

// Outside a run this returns a token that is never cancelled, so a loop must take its token after
// Start has made the source.
Async::CancellationToken StatusChecker::RunToken() const {
    return _runSource ? _runSource->Token() : Async::CancellationToken::None();
}

void StatusChecker::Report(bool isConnected) {
    // Listeners hear of changes only: for results true, true, false after a true start, they are
    // called once, with false.
    if (isConnected == _isConnected) return;
    _isConnected = isConnected;
    _onStatusChange.Invoke(isConnected);
}

// The loop owns a pointer to the checker and its own copy of the token. It cannot read the token
// from the member, since Stop empties that and a new Start replaces it.
Async::Task<> StatusChecker::TestLoop(std::shared_ptr<StatusChecker> self, Async::CancellationToken token) {
    try {
        while (!token.IsCancellationRequested()) {
            co_await self->RunPeriodicTest();
            // Stop may have come during the test, so the token is checked again before the wait.
            if (token.IsCancellationRequested()) break;
            // The interval is in seconds: 5 becomes a wait of 5000 ms, counted from the end of the
            // test.
            co_await Async::Delay(std::chrono::milliseconds(self->_connectionTestInterval * 1000), false,
                                  Async::PlayerLoopTiming::Update, token);
        }
    } catch (const Async::OperationCanceledException&) {
        // stopped
    }
}

Async::Task<bool> NetworkSystemStatusChecker::TestActualConnection() {
    bool result = IsReachable();
    Report(result);
    return Async::Task<bool>::FromResult(result);
}

// The base constructor runs first, so a bad interval is reported before a bad address or timeout.
NetworkStatusChecker::NetworkStatusChecker(std::string url, int requestTimeout, int connectionTestInterval)
    : StatusChecker(connectionTestInterval), _url(std::move(url)), _requestTimeout(requestTimeout) {
    if (_url.empty()) throw System::ArgumentException("The network status file needs an address");
    if (requestTimeout <= 0)
        throw System::ArgumentOutOfRangeException("The status request time-out must be positive, not " +
                                                  std::to_string(requestTimeout) + " s");
}

void NetworkStatusChecker::Start() {
    // The base Start returns silently when already running, so without this check a second call
    // would add another watch loop.
    if (IsRunning()) return;
    StatusChecker::Start();
    WatchLoop(std::static_pointer_cast<NetworkStatusChecker>(shared_from_this()), RunToken()).Forget();
}

Async::Task<bool> NetworkStatusChecker::TestActualConnection(int timeout) {
    auto self = shared_from_this();
    bool result = co_await TestConnection(timeout < 0 ? _requestTimeout : timeout);
    // A cancelled request throws out of the await above, so it never gets here and leaves the
    // state unchanged.
    Report(result);
    co_return result;
}

Async::Task<bool> NetworkStatusChecker::TestConnection(int timeout) {
    auto self = shared_from_this();
    bool success = false;
    try {
        Engine::Net::WebRequest request = Engine::Net::WebRequest::Get(_url);
        request.SetUseHttpContinue(false);
        request.SetTimeoutSeconds(timeout);
        Engine::Net::WebRequestResult reply = co_await request.Send();
        success = reply.IsSuccess();
    } catch (const Async::OperationCanceledException&) {
        // Cancelling says nothing about the network, so it must not be turned into "offline" by
        // the handler below.
        throw;
    } catch (const std::exception&) {
        success = false;  // every failure reads as offline
    }
    co_return success;
}

Async::Task<> NetworkStatusChecker::WatchLoop(std::shared_ptr<NetworkStatusChecker> self,
                                              Async::CancellationToken token) {
    try {
        while (!token.IsCancellationRequested()) {
            // Reports only the loss, within a frame rather than at the next test. The way back to
            // connected is left to the request, because a link alone does not prove that the
            // status file can be fetched.
            if (self->IsConnected() && !IsReachable()) self->Report(false);
            co_await Async::NextFrame(Async::PlayerLoopTiming::Update, token);
        }
    } catch (const Async::OperationCanceledException&) {
        // stopped
    }
}

}  // namespace Zorbin::NetworkStatus
