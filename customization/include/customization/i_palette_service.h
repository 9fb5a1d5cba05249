#pragma once
// The owned colour palettes.
namespace Game::Services::Palette {

class IPaletteService {
  public:
    virtual ~IPaletteService() = default;

    // Opens the owned-palette save packages.
    virtual void Bootstrap() = 0;
};

}  // namespace Game::Services::Palette
