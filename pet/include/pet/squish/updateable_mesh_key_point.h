#pragma once
// An object held on the soft body at one vertex (its container follows the vertex).
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"

namespace Game::Squishing {

class UpdateableMeshKeyPoint final : public Engine::Behaviour {
  public:
    // Scene fields.
    int _attachVertexIndex = 0;
    // Moves the container by the squish alone, leaving skin and blend shapes out.
    bool _isOffsetsOnly = false;
    Engine::Ref<Engine::Transform> _container;
    // Offsets-only: the container's local pose at rest, which the squish's offset and turn add to.
    Engine::Vector3 _restLocalPosition = Engine::Vector3::Zero();
    Engine::Quaternion _restLocalRotation = Engine::Quaternion::Identity();

    int AttachedVertexIndex() const noexcept { return _attachVertexIndex; }
    bool IsOffsetsOnly() const noexcept { return _isOffsetsOnly; }
    const Engine::Ref<Engine::Transform>& Container() const noexcept { return _container; }
};

}  // namespace Game::Squishing
