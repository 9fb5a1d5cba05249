#pragma once
// The entry point of the maker's service SDK: started once per process with the SDK's token,
// after which its event-collection and remote-configuration clients may start.
#include <functional>
#include <string>

#include "async/task.h"

namespace QuilloSdk::Core {

class IQuillo {
  public:
    using AppsFlyerIdGetter = std::function<std::string()>;

    virtual ~IQuillo() = default;

    virtual bool IsInitialized() const = 0;
    // The source of the attribution SDK's device id for the SDK's device properties; may be set
    // at any time.
    virtual void SetAppsFlyerIdGetter(AppsFlyerIdGetter getter) = 0;
    // Gathers the user and device properties and marks the SDK initialised. A second call logs
    // "SDK already initialized" (or "Initialization already in progress") and completes.
    virtual Async::Task<> Initialize(std::string token) = 0;
};

}  // namespace QuilloSdk::Core
