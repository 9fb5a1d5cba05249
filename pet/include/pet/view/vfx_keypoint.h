/*
 * Ties a kind of anchor to a transform, so that code can ask for an anchor by kind and attach an
 * effect without knowing the pet's hierarchy.
 */
#pragma once
// An anchor on the pet where effects are attached.
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"

namespace Game::Mooble::View {

enum class VfxKeyPointType { TopHead = 0, Bottom = 1 };

class VfxKeypoint : public Engine::Behaviour {
  public:
    VfxKeyPointType Type() const { return type; }
    const Engine::Ref<Engine::Transform>& Point() const { return point; }

    // Template fields.
    void SetType(VfxKeyPointType value) { type = value; }
    void SetPoint(Engine::Ref<Engine::Transform> value) { point = std::move(value); }

  private:
    // A keypoint whose template leaves the type out counts as TopHead.
    VfxKeyPointType type = VfxKeyPointType::TopHead;
    Engine::Ref<Engine::Transform> point;
};

}  // namespace Game::Mooble::View
