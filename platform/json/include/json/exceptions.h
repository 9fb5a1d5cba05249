#pragma once
// Failures of parsing, of the input limits and of the typed serializer.
#include "engine/exceptions.h"

namespace Json {

class JsonException : public System::Exception {
  public:
    using System::Exception::Exception;
};

// The text is not JSON.
class ParseException : public JsonException {
  public:
    using JsonException::JsonException;
};

// The input is deeper or larger than the limits allow.
class LimitException : public JsonException {
  public:
    using JsonException::JsonException;
};

// A "$type" that is unknown or does not fit, or a value of the wrong kind for its type.
class TypeMismatchException : public JsonException {
  public:
    using JsonException::JsonException;
};

// A value that cannot be written (an unregistered type, a reserved dictionary key).
class SerializationException : public JsonException {
  public:
    using JsonException::JsonException;
};

}  // namespace Json
