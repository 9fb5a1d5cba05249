#pragma once
// Binds the scene's pet body object (its soft body) for injection.
#include "di/container.h"
#include "di/installer.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "pet/squish/bubble_gum_instance.h"

namespace Game::Mooble::View {

class BubbleGumInstaller final : public Engine::Behaviour, public Di::Installer {
  public:
    // Template field.
    void SetBubbleGumInstance(Engine::Ref<Squishing::BubbleGumInstance> instance) {
        bubbleGumInstance = std::move(instance);
    }

    void InstallBindings(Di::Container& container) override {
        container.Bind<Squishing::BubbleGumInstance>().FromInstance(bubbleGumInstance.Lock());
    }

  private:
    Engine::Ref<Squishing::BubbleGumInstance> bubbleGumInstance;
};

}  // namespace Game::Mooble::View
