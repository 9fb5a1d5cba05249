/*
 * Throws the usage errors of a completion source: completing it a second time, and using it after
 * a move.
 */
#include "async/completion_source.h"

namespace Async::Detail {

void ThrowAlreadyCompleted() {
    throw InvalidOperationException(
        "The CompletionSource has already been completed; a result, exception or cancellation can be set "
        "only "
        "once.");
}

void ThrowMovedFrom() {
    throw InvalidOperationException("The CompletionSource was moved from and has no task.");
}

}  // namespace Async::Detail
