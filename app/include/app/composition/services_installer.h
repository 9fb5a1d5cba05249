#pragma once
// The app services, installer by installer in the start-up's fixed order.
#include "di/installer.h"

namespace App {

class ServicesInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace App
