#pragma once
// Where failures that nobody awaited end up: faults of forgotten tasks, of faulted tasks dropped
// unread, and of actions posted to the main thread.
#include <exception>
#include <functional>

namespace Async {

// An empty handler restores the default, which writes the failure to stderr. The handler is called
// on the main thread.
void SetUnobservedExceptionHandler(std::function<void(std::exception_ptr)> handler);

// Hands a failure to the handler: at once on the main thread, posted from any other.
void ReportUnobservedException(std::exception_ptr error) noexcept;

}  // namespace Async
