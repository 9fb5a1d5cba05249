// Stands in for the paint service until the pet and main scene are built.
#pragma once
#include "di/container.h"
#include "di/installer.h"
#include "pet/paint/i_paint_service.h"

namespace Game::Services::Paint {

// Keeps the brush offset; nothing paints.
class InterimPaintService final : public IPaintService {
  public:
    using Interfaces = Di::Interfaces<IPaintService>;
    Engine::Vector2 BrushOffset() const override { return _brushOffset; }
    void SetBrushOffset(Engine::Vector2 brushOffset) override { _brushOffset = brushOffset; }

  private:
    Engine::Vector2 _brushOffset{};
};

class PaintServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<InterimPaintService>().AsSingle().NonLazy();
    }
};

}  // namespace Game::Services::Paint
