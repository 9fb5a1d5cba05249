/*
 * Gives the container a pet view that already exists in the scene, so whoever asks for a
 * MoobleView shares that one object.
 */
#pragma once
// Binds the scene's pet view for injection.
#include "di/container.h"
#include "di/installer.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "pet/view/mooble_view.h"

namespace Game::Mooble::View {

class MoobleViewInstaller final : public Engine::Behaviour, public Di::Installer {
  public:
    // Template field.
    void SetMoobleViewInstance(Engine::Ref<MoobleView> instance) { moobleViewInstance = std::move(instance); }

    void InstallBindings(Di::Container& container) override {
        // The template field has to be set before this runs, since the reference is locked here
        // and not when the view is requested.
        container.Bind<MoobleView>().FromInstance(moobleViewInstance.Lock());
    }

  private:
    Engine::Ref<MoobleView> moobleViewInstance;
};

}  // namespace Game::Mooble::View
