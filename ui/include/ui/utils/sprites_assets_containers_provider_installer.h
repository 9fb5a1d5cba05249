#pragma once
// Gives a scene one shared cache of sprite asset containers, bound in the scene's container, and
// hands every container back when the installer's object goes with the scene.
//
// TProvider is the persistent containers provider for sprite references of the assets layer; the
// container builds it (injecting what it takes) and it needs ReleaseContainers().
#include <concepts>
#include <memory>

#include "di/container.h"
#include "di/installer.h"
#include "engine/objects/component.h"

namespace Utils {

template <class T>
concept ReleasableContainersProvider = requires(T& provider) {
    provider.ReleaseContainers();
};

template <ReleasableContainersProvider TProvider>
class SpritesAssetsContainersProviderInstaller : public Engine::Behaviour, public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        _spritesProvider = container.Instantiate<TProvider>();
        container.BindInstance(_spritesProvider);
    }

    // Null until installed.
    const std::shared_ptr<TProvider>& SpritesProvider() const { return _spritesProvider; }

  protected:
    void OnDestroy() override {
        if (_spritesProvider) _spritesProvider->ReleaseContainers();
    }

  private:
    std::shared_ptr<TProvider> _spritesProvider;
};

}  // namespace Utils
