/*
 * Plays a looping animation in which the children of a container swell one after another.
 * AnimateDots shows the container and starts the loop; cancelling the token or calling
 * KillSequence stops it and hides the container. The original sizes are kept in _restingScales
 * while it runs.
 */
#include "assistant_screen/chat/dots_animator.h"

#include "tween/transform_tweens.h"
#include "tween/tween.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

void DotsAnimator::AnimateDots(Async::CancellationToken token) {
    if (!dotsContainer) return;
    dotsContainer->GameObject().SetActive(true);
    if (dotsSequence) dotsSequence->Kill();
    // Has to come before the sizes are read below, or a dot caught in mid-swell would record its
    // swollen size as the resting one.
    RestoreScales();

    dotsSequence = Tween::NewSequence();
    const int count = dotsContainer->ChildCount();
    for (int i = 0; i < count; ++i) {
        Engine::Ref<Engine::Transform> dot(&dotsContainer->GetChild(i));
        _restingScales.emplace_back(dot, dot->LocalScale());
        auto swell = Tween::NewSequence();
        // The waits before and after add up to the same for every dot: of 3 dots, dot 1 waits 1
        // delay before and 2 after. All parts thus last 3 delays plus two scale runs and loop in
        // step.
        swell->AppendInterval(_delay * static_cast<float>(i));
        auto scale = Tween::DOScale(dot, Engine::Vector3{2, 2, 2}, _animationTime);
        scale->SetLoops(2, Tween::LoopType::Yoyo);
        swell->Append(scale);
        swell->AppendInterval(_delay * static_cast<float>(count - i));
        dotsSequence->Join(swell);
    }
    dotsSequence->SetLoops(-1);
    // Whoever kills it, the dots get their sizes back.
    Engine::Ref<DotsAnimator> self(this);
    dotsSequence->OnKill([self] {
        if (auto alive = self.Lock()) alive->RestoreScales();
    });
    _cancellation = token.Register([self] {
        if (auto alive = self.Lock()) alive->KillSequence();
    });
}

void DotsAnimator::KillSequence() {
    if (dotsContainer) dotsContainer->GameObject().SetActive(false);
    if (auto sequence = std::move(dotsSequence)) sequence->Kill();
    RestoreScales();
}

bool DotsAnimator::IsAnimating() const {
    return dotsSequence && dotsSequence->IsActive();
}

void DotsAnimator::OnDestroy() {
    _cancellation = {};
    if (auto sequence = std::move(dotsSequence)) sequence->Kill();
}

void DotsAnimator::RestoreScales() {
    // Dots already destroyed are skipped, and the cleared list makes a second call do nothing, as
    // when both the kill callback and KillSequence restore.
    for (auto& [dot, scale] : _restingScales)
        if (dot) dot->SetLocalScale(scale);
    _restingScales.clear();
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
