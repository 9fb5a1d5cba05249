#pragma once
#include "di/container.h"
#include "di/installer.h"

namespace Services::Network {

// Declares NetworkStatusChangeSignal (optional subscribers) and binds NetworkService to its
// interfaces and itself, one instance made when the container starts. The container must also
// bind an INetworkAlertsNavigator (the UI shell's).
class NetworkInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::Network
