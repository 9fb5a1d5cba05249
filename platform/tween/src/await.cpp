/*
 * Turns the end of a tween into a task that other code can wait for. A waiter handed to the tween
 * owns the completion source, and the tween settles it through Resolve when it completes or is
 * killed. With a cancellable token, a second path leads from the token to the same source and then
 * kills the tween; whichever path settles the source first decides how the wait ends.
 */
#include "tween/await.h"

#include <memory>

#include "async/completion_source.h"
#include "engine/exceptions.h"

namespace Tween {

namespace {

class CompletionWaiter final : public TweenBase::Waiter {
  public:
    void Resolve() override { source.TrySetResult(); }

    Async::CompletionSource<> source;
    Async::CancellationTokenRegistration registration;
};

}  // namespace

Async::Task<> AwaitCompletion(const TweenPtr& tween) {
    return AwaitCompletion(tween, Async::CancellationToken::None());
}

Async::Task<> AwaitCompletion(const TweenPtr& tween, Async::CancellationToken token,
                              CancelBehaviour onCancel) {
    if (!tween) throw System::ArgumentNullException("Cannot wait for a null tween");
    // A completed tween with auto-kill off is still active, so both states are checked.
    if (!tween->IsActive() || tween->IsComplete()) return Async::Task<>();
    auto waiter = std::make_shared<CompletionWaiter>();
    auto task = waiter->source.Task();
    tween->AddWaiter(waiter);
    // The callback holds weak handles: the waiter owns the registration, so a strong one back to
    // it would form a cycle.
    if (token.CanBeCanceled()) {
        // The registration lives in the waiter, so it goes once the tween has told its end.
        waiter->registration =
            token.Register([weakTween = std::weak_ptr<TweenBase>(tween),
                            weakWaiter = std::weak_ptr<CompletionWaiter>(waiter), onCancel] {
                if (auto w = weakWaiter.lock()) {
                    if (onCancel == CancelBehaviour::Quiet)
                        w->source.TrySetResult();
                    else
                        w->source.TrySetCanceled();
                }
                // Killing comes after settling, because the kill resolves the waiters with success
                // and would hide the cancellation.
                if (auto t = weakTween.lock()) t->Kill();
            });
    }
    return task;
}

Async::Task<> TweenBase::AsyncWaitForCompletion() {
    return AwaitCompletion(shared_from_this());
}

Async::Task<> TweenBase::AsyncWaitForCompletion(Async::CancellationToken token, CancelBehaviour onCancel) {
    return AwaitCompletion(shared_from_this(), std::move(token), onCancel);
}

}  // namespace Tween
