#pragma once
// The failures the async layer raises and the app code catches by name.
#include <exception>
#include <stdexcept>
#include <string>

namespace Async {

// Thrown by a cancelled wait or task; a task that ends with it is Canceled rather than Faulted.
class OperationCanceledException : public std::exception {
  public:
    const char* what() const noexcept override { return "The operation was canceled."; }
};

class InvalidOperationException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TimeoutException : public std::runtime_error {
  public:
    TimeoutException() : std::runtime_error("The operation has timed out.") {}
    using std::runtime_error::runtime_error;
};

}  // namespace Async
