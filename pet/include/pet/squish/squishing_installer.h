#pragma once
// Installs a body's squishing in its scene container: its updater, registered with the body's
// soft-body mesh, the pinner and the controller. Destroying the installer disposes the updater
// and takes it off the body, which then springs back to rest and stops.
#include <memory>

#include "di/installer.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "pet/squish/bubble_gum_instance.h"
#include "pet/squish/squishable_mesh_updater.h"

namespace Game::Squishing {

class SquishingInstaller final : public Engine::Behaviour, public Di::Installer {
  public:
    // Scene fields.
    float springForce = 3000;
    float dampingRate = 0.9f;
    float elasticity = 1;
    float lockingElasticity = 0.005f;
    float maxBackwardOffset = 0.7f;
    void SetBubbleGum(Engine::Ref<BubbleGumInstance> bubbleGum) { _bubbleGum = std::move(bubbleGum); }

    void InstallBindings(Di::Container& container) override;
    const std::shared_ptr<SquishableMeshUpdater>& Updater() const noexcept { return updater; }

  protected:
    void OnDestroy() override;

  private:
    Engine::Ref<BubbleGumInstance> _bubbleGum;
    std::shared_ptr<SquishableMeshUpdater> updater;
    Engine::Ref<UpdateableMesh> _body;
};

}  // namespace Game::Squishing
