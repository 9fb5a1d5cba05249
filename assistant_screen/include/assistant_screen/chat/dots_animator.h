#pragma once
// The thinking dots: each child of the dots container swells to twice its size and back in turn,
// `delay` seconds after the one before, in an endless cycle of delay x dots + 2 x animationTime
// seconds. Killing the animation hides the dots and gives each its size back.
#include <vector>

#include "async/cancellation.h"
#include "engine/math/vector3.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"
#include "tween/sequence.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

class DotsAnimator final : public Engine::Behaviour {
  public:
    // Template fields.
    void SetDotsContainer(Engine::Ref<Engine::Transform> container) { dotsContainer = std::move(container); }
    void SetTimes(float animationTime, float delay) noexcept {
        _animationTime = animationTime;
        _delay = delay;
    }

    // Shows the dots and animates them until `token` is cancelled or KillSequence.
    void AnimateDots(Async::CancellationToken token);
    void KillSequence();
    bool IsAnimating() const;

  protected:
    void OnDestroy() override;

  private:
    void RestoreScales();

    Engine::Ref<Engine::Transform> dotsContainer;
    float _animationTime = 0.5f;
    float _delay = 1;
    Tween::SequencePtr dotsSequence;
    std::vector<std::pair<Engine::Ref<Engine::Transform>, Engine::Vector3>> _restingScales;
    Async::CancellationTokenRegistration _cancellation;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
