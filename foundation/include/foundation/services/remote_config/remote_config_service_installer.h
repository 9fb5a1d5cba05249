#pragma once
#include "di/container.h"
#include "di/installer.h"

namespace Services::RemoteConfig {

// Binds RemoteConfigService to IRemoteConfigService and to itself, one instance created on first
// use. It needs Configs::RemoteConfigDefaults (ConfigsInstaller binds it) and reads a bound
// QuilloSdk::Varrel::IVarrelClient when there is one.
class RemoteConfigServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::RemoteConfig
