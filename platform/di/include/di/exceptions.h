#pragma once
// What the container and the signal bus throw. Messages name the key or signal at fault.
#include "engine/exceptions.h"

namespace Di {

class DiException : public System::InvalidOperationException {
  public:
    using System::InvalidOperationException::InvalidOperationException;
};

// A binding is missing, ambiguous, cannot create its object, or construction runs in a circle.
class ResolveException : public DiException {
  public:
    using DiException::DiException;
};

// A signal is fired, subscribed or unsubscribed against the rules of its declaration.
class SignalException : public DiException {
  public:
    using DiException::DiException;
};

}  // namespace Di
