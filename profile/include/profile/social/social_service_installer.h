#pragma once
#include "di/container.h"
#include "di/installer.h"

namespace Services::Social {

// Binds SocialService to its interfaces and itself, one instance made on first use. Needs an
// IAnalyticsService. Not part of the app's composition (the profile store answers there).
class SocialServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::Social
