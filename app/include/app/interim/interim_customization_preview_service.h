// Stands in for the preview renderer until customization is built.
#pragma once
#include "customization/i_customization_preview_service.h"
#include "customization/preview_scene_requests.h"
#include "di/container.h"
#include "di/installer.h"

namespace Game::Services::Customization {

// Renders nothing.
class InterimCustomizationPreviewService final : public ICustomizationPreviewService {
  public:
    using Interfaces = Di::Interfaces<ICustomizationPreviewService>;
};

class CustomizationPreviewServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        // BindInterfacesTo leaves the concrete class itself unbound, so users depend on
        // ICustomizationPreviewService alone.
        container.BindInterfacesTo<InterimCustomizationPreviewService>().AsSingle().NonLazy();
        // Nothing here loads or unloads a preview scene, so both requests are declared with an
        // optional subscriber: one that nobody hears is an accepted outcome.
        container.DeclareSignal<PreviewSceneLoadingRequest>().OptionalSubscriber();
        container.DeclareSignal<PreviewSceneUnloadingRequest>().OptionalSubscriber();
    }
};

}  // namespace Game::Services::Customization
