#pragma once
#include "di/container.h"
#include "di/installer.h"

namespace Services::Ntp {

// Binds NtpService to its interfaces and itself, one instance made when the container starts.
// Its settings come from a bound NtpSettings, else from the deployment settings when those are
// bound, else from NtpSettings' defaults.
class NtpInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::Ntp
