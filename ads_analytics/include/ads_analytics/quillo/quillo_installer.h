#pragma once
// Binds the service SDK (Quillo, as itself and IQuillo) over the preferences store, with the
// desktop's device platform and the geolocation address of the deployment settings.
#include "di/container.h"
#include "di/installer.h"

namespace QuilloSdk::Core {

class QuilloInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace QuilloSdk::Core
