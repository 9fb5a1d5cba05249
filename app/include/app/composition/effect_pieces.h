#pragma once
// A small effect drawn by its child objects ("pieces"), one per live particle of the particle
// system on the same object: a piece shows while its particle lives and shrinks away over the
// particle's life. A burst throws the pieces out from the centre along their own directions,
// with a little gravity; an orbit sends them round the centre's up axis, as stars round a dizzy
// head. Pieces are laid out once, at wake, evenly round the centre.
#include <vector>

#include "engine/math/vector3.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/particles/particle_system.h"

namespace App {

class EffectPieces final : public Engine::Behaviour {
  public:
    enum class Motion { Burst, Orbit };

    // Template fields.
    Motion motion = Motion::Burst;
    // Burst: metres a second outwards; orbit: the ring's radius in metres.
    float speed = 1;
    // Orbit: turns a second.
    float turns = 0.6f;
    // Burst: how far the directions lean up out of the horizontal plane (0 flat, 1 straight up).
    float lift = 0.4f;
    float gravity = 2.5f;

  protected:
    void Awake() override;
    void Update() override;

  private:
    Engine::Ref<Engine::ParticleSystem> _particles;
    std::vector<Engine::Ref<Engine::Transform>> _pieces;
    std::vector<Engine::Vector3> _directions;
    std::vector<Engine::Vector3> _scales;
};

}  // namespace App
