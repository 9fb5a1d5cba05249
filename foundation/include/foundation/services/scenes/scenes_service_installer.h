#pragma once
#include "di/installer.h"

namespace Services::Scenes {

// Binds ScenesService to its interfaces, created at container start, and the container's scene
// loader unless one is bound already.
class ScenesServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::Scenes
