#pragma once
namespace Services::Bootstrap {

// The app start-up, bound so that it is created and started with the container. It has no
// operations: its progress and its end are the signals of bootstrap_signals.h.
class IBootstrapService {
  public:
    virtual ~IBootstrapService() = default;
};

}  // namespace Services::Bootstrap
