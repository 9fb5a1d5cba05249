#pragma once
#include "di/container.h"
#include "di/installer.h"

namespace Services::Tokens {

// Binds TokensService to its interfaces and itself, one instance. The container must also bind
// network time, remote configuration, the save packages, analytics, the rewards queue and the
// root stack navigator.
class TokensServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::Tokens
