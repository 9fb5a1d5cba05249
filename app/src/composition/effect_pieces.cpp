/*
 * Shows a particle system's live particles as child objects, with particle i driving child i.
 * Awake collects the children once, so they must be attached before it runs; Update then moves and
 * scales one piece per live particle and hides the rest.
 */
#include "app/composition/effect_pieces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace App {

void EffectPieces::Awake() {
    _particles = GetComponent<Engine::ParticleSystem>();
    auto& transform = Transform();
    const int count = transform.ChildCount();
    for (int i = 0; i < count; ++i) {
        auto& piece = transform.GetChild(i);
        // Spreads the pieces evenly round a circle: four of them get 0, 90, 180 and 270 degrees.
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
        // Every other piece leans a little more, so that a burst is not one flat ring.
        const float up = lift * (i % 2 ? 1.0f : 0.6f);
        _pieces.emplace_back(piece);
        _directions.push_back(Engine::Vector3(std::cos(angle), up, std::sin(angle)).Normalized());
        _scales.push_back(piece.LocalScale());
        piece.GameObject().SetActive(false);
    }
}

void EffectPieces::Update() {
    if (!_particles) return;
    const auto& live = _particles->Particles();
    for (std::size_t i = 0; i < _pieces.size(); ++i) {
        auto& piece = *_pieces[i];
        // Particles beyond the number of pieces are not drawn.
        const bool shown = i < live.size();
        piece.GameObject().SetActive(shown);
        if (!shown) continue;
        const float age = live[i].age;
        // The floor of 0.01 keeps a zero lifetime from dividing by zero.
        const float life = std::clamp(age / std::max(live[i].lifetime, 0.01f), 0.0f, 1.0f);
        if (motion == Motion::Burst) {
            piece.SetLocalPosition(_directions[i] * (speed * age) -
                                   Engine::Vector3(0, 0.5f * gravity * age * age, 0));
            // Shrinks slowly at first: 0.75 of the full size at half life, and nothing at the end.
            piece.SetLocalScale(_scales[i] * (1 - life * life));
        } else {
            // The share i / size keeps pieces of equal age evenly apart, 120 degrees for three. In
            // this motion speed serves as the circle's radius.
            const float angle = 2 * std::numbers::pi_v<float> *
                                (turns * age + static_cast<float>(i) / static_cast<float>(_pieces.size()));
            piece.SetLocalPosition(
                {speed * std::cos(angle), 0.04f * std::sin(3 * angle), speed * std::sin(angle)});
            piece.SetLocalScale(_scales[i]);
        }
    }
}

}  // namespace App
