#pragma once
// Cooperative cancellation: a source cancels, its tokens tell, registered callbacks react.
//
// - A default token is CancellationToken::None(): it can never be cancelled and registers nothing.
// - Callbacks run once, in the order they were registered. Cancel on the main thread runs them
//   inside the call; from another thread the token reads cancelled at once and the callbacks are
//   posted to the main thread. Registering on a cancelled token runs the callback at once.
// - A registration unregisters when disposed or destroyed, so keep it as long as the callback
//   should stay registered.
// - After Dispose a source can no longer be cancelled: Cancel, CancelAfter and Token throw.
// - Sources and tokens are shared handles; copies refer to the same source.
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace Async {

namespace Detail {
class CancellationState;
}

class CancellationTokenRegistration {
  public:
    CancellationTokenRegistration() = default;
    CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration& operator=(CancellationTokenRegistration&& other) noexcept;
    ~CancellationTokenRegistration() { Dispose(); }

    // Unregisters the callback; a callback that already ran or is running is not affected.
    void Dispose() noexcept;

  private:
    friend class CancellationToken;
    CancellationTokenRegistration(std::shared_ptr<Detail::CancellationState> state,
                                  std::uint64_t id) noexcept;

    std::shared_ptr<Detail::CancellationState> _state;
    std::uint64_t _id = 0;
};

class CancellationToken {
  public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool CanBeCanceled() const noexcept { return _state != nullptr; }
    bool IsCancellationRequested() const noexcept;
    // Throws OperationCanceledException when cancellation was requested.
    void ThrowIfCancellationRequested() const;

    [[nodiscard]] CancellationTokenRegistration Register(std::function<void()> callback) const;

    // Tokens are equal when they come from the same source (all None tokens are equal).
    bool operator==(const CancellationToken& other) const noexcept { return _state == other._state; }

  private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state) noexcept
        : _state(std::move(state)) {}

    std::shared_ptr<Detail::CancellationState> _state;
};

class CancellationTokenSource {
  public:
    CancellationTokenSource();

    CancellationToken Token() const;
    bool IsCancellationRequested() const noexcept;
    // The first call cancels; later calls do nothing. Rethrows the first exception a callback
    // threw, after all callbacks ran.
    void Cancel();
    // Cancels after the delay of unscaled loop time; a later call replaces the earlier timer.
    void CancelAfter(std::chrono::duration<double> delay);
    // Drops the registered callbacks and the links to parent tokens. Idempotent.
    void Dispose() noexcept;
    bool IsDisposed() const noexcept;

    // A source that is cancelled when any of the tokens is (at once if one already is).
    static CancellationTokenSource CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens);
    static CancellationTokenSource CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens);
    template <class... Tokens>
    static CancellationTokenSource CreateLinkedTokenSource(const CancellationToken& first,
                                                           const Tokens&... rest) {
        return CreateLinkedTokenSource({first, rest...});
    }

  private:
    std::shared_ptr<Detail::CancellationState> _state;
};

}  // namespace Async
