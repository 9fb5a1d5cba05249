#pragma once

namespace System {

// Something that holds a resource or subscription until it is disposed.
class IDisposable {
  public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace System
