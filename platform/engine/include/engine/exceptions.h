/*
 * Builds a small exception hierarchy on std::runtime_error, so a handler for std::exception also
 * receives these. The types add no state and differ only in their base, which decides what a catch
 * clause matches; list handlers for derived kinds before those for their bases.
 */
#pragma once
// The exception kinds the app code throws and catches by name.
#include <stdexcept>
#include <string>

namespace System {

class Exception : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class InvalidOperationException : public Exception {
  public:
    using Exception::Exception;
};

class ArgumentException : public Exception {
  public:
    using Exception::Exception;
};

class ArgumentNullException : public ArgumentException {
  public:
    using ArgumentException::ArgumentException;
};

class ArgumentOutOfRangeException : public ArgumentException {
  public:
    using ArgumentException::ArgumentException;
};

// Not an ArgumentException, so a handler for argument errors lets it through.
class IndexOutOfRangeException : public Exception {
  public:
    // Needed because inheriting constructors does not bring in a default one.
    IndexOutOfRangeException() : Exception("Index was outside the bounds of the array.") {}
    using Exception::Exception;
};

class KeyNotFoundException : public Exception {
  public:
    using Exception::Exception;
};

class NotSupportedException : public Exception {
  public:
    using Exception::Exception;
};

class FormatException : public Exception {
  public:
    using Exception::Exception;
};

class TimeoutException : public Exception {
  public:
    using Exception::Exception;
};

// Handlers for InvalidOperationException catch this too.
class ObjectDisposedException : public InvalidOperationException {
  public:
    using InvalidOperationException::InvalidOperationException;
};

}  // namespace System
