#pragma once
// Waiting for tweens from async flows. A wait ends when the tween completes or is killed, at once
// when it already has. With a token, cancelling kills the tween (not completed) and ends the wait
// with Async::OperationCanceledException, or quietly with CancelBehaviour::Quiet. A tween inside a
// sequence is not killed by a cancelled wait; only the wait ends.
#include "async/cancellation.h"
#include "async/task.h"
#include "tween/tween_base.h"

namespace Tween {

Async::Task<> AwaitCompletion(const TweenPtr& tween);
Async::Task<> AwaitCompletion(const TweenPtr& tween, Async::CancellationToken token,
                              CancelBehaviour onCancel = CancelBehaviour::Throw);

}  // namespace Tween
