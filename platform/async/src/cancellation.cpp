/*
 * Implements cancellation as one shared state that sources, tokens and registrations point to.
 * Cancelling sets the flag once, then runs the registered callbacks on the main thread, directly
 * or through MainThread::Post. CancelAfter and linked sources reach the same CancelState through
 * weak references, one from a timer coroutine and the other from a callback registered on each
 * parent. Disposing drops callbacks unrun and leaves the flag as it was.
 */
#include "async/cancellation.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "async/exceptions.h"
#include "async/main_thread.h"
#include "async/task.h"
#include "async/waits.h"

namespace Async {
namespace Detail {

class CancellationState {
  public:
    std::atomic<bool> cancelled{false};
    std::atomic<bool> disposed{false};
    std::mutex mutex;
    // Starts at 1 because a moved-from or disposed registration holds 0.
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, std::function<void()>> callbacks;  // by id, so in registration order
    std::vector<CancellationTokenRegistration> parentLinks;
    // Stops the delay started by the latest CancelAfter; replaced by the next call and cancelled
    // by Dispose.
    std::optional<CancellationTokenSource> timerStop;
};

namespace {

// Takes the callbacks one at a time, so that a callback may unregister or register others.
void RunCallbacks(CancellationState& state) {
    // A throwing callback does not stop the rest; the first exception is rethrown once the map is
    // empty and later ones are dropped.
    std::exception_ptr firstError;
    for (;;) {
        // Declared outside the locked block so that the callback runs and is destroyed unlocked.
        // Register and Dispose take this same non-recursive mutex and would deadlock if called
        // from a callback under it.
        std::function<void()> callback;
        {
            std::lock_guard lock(state.mutex);
            if (state.callbacks.empty()) break;
            auto node = state.callbacks.extract(state.callbacks.begin());
            callback = std::move(node.mapped());
        }
        try {
            callback();
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
}

void CancelState(const std::shared_ptr<CancellationState>& state) {
    // Only the call that flips the flag goes on, so callbacks are run for one cancel at most. Off
    // the main thread the flag is visible at once, while the callbacks wait for the next Drain;
    // the posted lambda keeps the state alive until then.
    if (state->cancelled.exchange(true)) return;
    if (MainThread::IsMainThread())
        RunCallbacks(*state);
    else
        MainThread::Post([state] { RunCallbacks(*state); });
}

[[noreturn]] void ThrowDisposed() {
    throw InvalidOperationException("The CancellationTokenSource has been disposed.");
}

// Holds the target weakly, so a pending timer does not keep an otherwise unused source's state
// alive. Cancelling `stop` makes the Delay throw, which skips the cancel below. The delay uses
// unscaled time and so runs out even at time scale 0.
Task<> CancelLater(std::weak_ptr<CancellationState> target, std::chrono::duration<double> delay,
                   CancellationToken stop) {
    co_await Delay(delay, true, PlayerLoopTiming::Update, stop);
    auto state = target.lock();
    if (state && !state->disposed) CancelState(state);
}

}  // namespace
}  // namespace Detail

CancellationTokenRegistration::CancellationTokenRegistration(std::shared_ptr<Detail::CancellationState> state,
                                                             std::uint64_t id) noexcept
    : _state(std::move(state)), _id(id) {}

CancellationTokenRegistration::CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept
    : _state(std::move(other._state)), _id(std::exchange(other._id, 0)) {}

CancellationTokenRegistration& CancellationTokenRegistration::operator=(
    CancellationTokenRegistration&& other) noexcept {
    if (this != &other) {
        // Unregisters the callback held so far before taking over the other one.
        Dispose();
        _state = std::move(other._state);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void CancellationTokenRegistration::Dispose() noexcept {
    // Emptying _state first makes a second Dispose a no-op. A callback that RunCallbacks has
    // already extracted is not found below and still runs; this does not wait for it.
    auto state = std::move(_state);
    if (!state) return;
    std::function<void()> dropped;  // destroyed outside the lock: it may own anything
    {
        std::lock_guard lock(state->mutex);
        auto it = state->callbacks.find(_id);
        if (it != state->callbacks.end()) {
            dropped = std::move(it->second);
            state->callbacks.erase(it);
        }
    }
    _id = 0;
}

bool CancellationToken::IsCancellationRequested() const noexcept {
    return _state && _state->cancelled.load(std::memory_order_acquire);
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!_state || !callback) return {};
    {
        std::lock_guard lock(_state->mutex);
        // Checked under the lock, while CancelState sets the flag before RunCallbacks locks. A
        // racing callback is therefore either stored in time to be run or sees the flag here and
        // runs below, never lost.
        if (!_state->cancelled.load() && !_state->disposed.load()) {
            std::uint64_t id = _state->nextId++;
            _state->callbacks.emplace(id, std::move(callback));
            return CancellationTokenRegistration(_state, id);
        }
    }
    // Runs on the calling thread, outside the lock, and its exception reaches the caller. On a
    // source disposed without being cancelled the callback is neither stored nor run.
    if (_state->cancelled.load()) callback();
    return {};
}

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<Detail::CancellationState>()) {}

CancellationToken CancellationTokenSource::Token() const {
    if (_state->disposed) Detail::ThrowDisposed();
    return CancellationToken(_state);
}

bool CancellationTokenSource::IsCancellationRequested() const noexcept {
    return _state->cancelled.load();
}

bool CancellationTokenSource::IsDisposed() const noexcept {
    return _state->disposed.load();
}

void CancellationTokenSource::Cancel() {
    if (_state->disposed) Detail::ThrowDisposed();
    Detail::CancelState(_state);
}

void CancellationTokenSource::CancelAfter(std::chrono::duration<double> delay) {
    if (_state->disposed) Detail::ThrowDisposed();
    if (_state->cancelled) return;
    CancellationTokenSource stop;
    std::optional<CancellationTokenSource> previous;
    {
        std::lock_guard lock(_state->mutex);
        previous = std::exchange(_state->timerStop, stop);
    }
    // Only the latest delay counts: CancelAfter(5s) followed one second later by CancelAfter(2s)
    // cancels about 3 seconds after the first call.
    if (previous) previous->Cancel();
    auto timer = Detail::CancelLater(_state, delay, stop.Token());
    // The coroutine has already run up to its delay, so a failure to start it is known here and is
    // thrown to the caller instead of being dropped by ForgetQuietly.
    if (timer.Status() == TaskStatus::Faulted) timer.GetResult();  // e.g. no loop attached
    timer.ForgetQuietly();
}

void CancellationTokenSource::Dispose() noexcept {
    if (_state->disposed.exchange(true)) return;
    // The contents are swapped into locals and destroyed after the lock is released, since
    // destroying a callback can run arbitrary destructors.
    std::map<std::uint64_t, std::function<void()>> callbacks;
    std::vector<CancellationTokenRegistration> links;
    std::optional<CancellationTokenSource> timerStop;
    {
        std::lock_guard lock(_state->mutex);
        callbacks.swap(_state->callbacks);
        links.swap(_state->parentLinks);
        timerStop.swap(_state->timerStop);
    }
    if (timerStop) {
        try {
            timerStop->Cancel();
        } catch (...) {
            // The timer's own callbacks do not throw.
        }
    }
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(
    std::initializer_list<CancellationToken> tokens) {
    return CreateLinkedTokenSource(std::vector<CancellationToken>(tokens));
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(
    const std::vector<CancellationToken>& tokens) {
    CancellationTokenSource linked;
    std::weak_ptr<Detail::CancellationState> weak = linked._state;
    for (const CancellationToken& token : tokens) {
        if (token.IsCancellationRequested()) {
            linked.Cancel();
            break;
        }
        // Register is called before taking the linked mutex: if the parent was cancelled since the
        // check above, the lambda runs at once and RunCallbacks locks that same mutex. The weak
        // pointer keeps a long-lived parent from holding the linked state alive.
        auto link = token.Register([weak] {
            auto state = weak.lock();
            if (state && !state->disposed) Detail::CancelState(state);
        });
        std::lock_guard lock(linked._state->mutex);
        linked._state->parentLinks.push_back(std::move(link));
    }
    return linked;
}

}  // namespace Async
