#pragma once
// The pet's deformable body object: its soft-body mesh, the collider touches are cast against and
// its animator.
#include <functional>

#include "async/cancellation.h"
#include "async/task.h"
#include "engine/animation/animator.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/physics/collider.h"
#include "pet/reactions/animation_trigger_name.h"
#include "pet/squish/updateable_mesh.h"

namespace Game::Squishing {

class BubbleGumInstance final : public Engine::Behaviour {
  public:
    // Scene fields.
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<UpdateableMesh> updateableMesh;
    void SetMeshCollider(Engine::Ref<Engine::MeshCollider> collider) { _meshCollider = std::move(collider); }

    // Raised each time a finger that squished the body is lifted.
    std::function<void()> OnSquishingEnd;

    const Engine::Ref<Squishing::UpdateableMesh>& Mesh() const noexcept { return updateableMesh; }
    const Engine::Ref<Engine::MeshCollider>& Collider() const noexcept { return _meshCollider; }

    Async::Task<> PlayAnimation(Mooble::View::Reactions::AnimationTriggerName triggerName, bool loop);
    // Sets the trigger and "Loop", then waits the length of the state layer 0 is in at the call
    // (scaled time). Cancelling, or destroying the body, ends the wait quietly.
    Async::Task<> PlayTrigger(int trigger, Async::CancellationToken token, bool loop);

  private:
    Engine::Ref<Engine::MeshCollider> _meshCollider;
};

}  // namespace Game::Squishing
