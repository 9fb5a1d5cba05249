// Stands in for the palette service until customization is built.
#pragma once
#include "customization/i_palette_service.h"
#include "di/container.h"
#include "di/installer.h"

namespace Game::Services::Palette {

// Owns no palettes.
class InterimPaletteService final : public IPaletteService {
  public:
    using Interfaces = Di::Interfaces<IPaletteService>;
    void Bootstrap() override {}
};

class PaletteServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesTo<InterimPaletteService>().AsSingle().NonLazy();
    }
};

}  // namespace Game::Services::Palette
