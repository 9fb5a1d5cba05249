#pragma once
#include "di/installer.h"

namespace Services::Assets {

// Binds AssetsService to IAssetsService, the disposable interface and itself.
class AssetsServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::Assets
