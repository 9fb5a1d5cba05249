#pragma once
// Binds the one paint service under its interface and its own type, made at once.
#include "di/container.h"
#include "di/installer.h"
#include "pet/paint/paint_service.h"

namespace Game::Services::Paint {

class PaintServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<PaintService>().AsSingle().NonLazy();
    }
};

}  // namespace Game::Services::Paint
