// Stands in for the customisation service until customization is built.
#pragma once
#include "async/task.h"
#include "customization/i_customization_service.h"
#include "di/container.h"
#include "di/installer.h"

namespace Game::Services::Customization {

// Starts at once; the pet keeps its default look.
class InterimCustomizationService final : public ICustomizationService {
  public:
    using Interfaces = Di::Interfaces<ICustomizationService>;
    Async::Task<> Bootstrap() override { return Async::CompletedTask(); }
};

class CustomizationServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesTo<InterimCustomizationService>().AsSingle().NonLazy();
    }
};

}  // namespace Game::Services::Customization
