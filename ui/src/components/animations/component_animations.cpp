/*
 * Plays a fade, offset or scale tween on a component, on enable or on request. Play builds a fresh
 * sequence from the subclass's OnAnimationSetup and GetTween, and the sequence is kept after it
 * ends so that PlayBackwards can rewind it. Disabling or destroying the component kills it, so the
 * next run has to begin with Play.
 */
#include "ui/components/animations/component_animations.h"

#include <chrono>
#include <exception>

#include "async/waits.h"
#include "engine/log.h"
#include "tween/await.h"
#include "tween/transform_tweens.h"
#include "tween/tween.h"

namespace UI::Animations {

Tween::SequencePtr BaseComponentAnimation::Play() {
    KillSequence();
    // Puts the object at its start value before the delay begins. With a delay of 0.5 and
    // fromAlpha 0, it is invisible for that half second instead of showing its old alpha.
    OnAnimationSetup();
    Sequence = Tween::NewSequence();
    Sequence->AppendInterval(delay);
    Sequence->Append(GetTween());
    Sequence->SetLoops(loops, loopType);
    // A sequence that killed itself on completion would leave PlayBackwards nothing to rewind.
    Sequence->SetAutoKill(false);
    Sequence->Play();
    return Sequence;
}

Tween::SequencePtr BaseComponentAnimation::PlayBackwards() {
    if (!Sequence || !Sequence->IsActive()) return Sequence;
    Sequence->PlayBackwards();
    return Sequence;
}

Async::Task<> BaseComponentAnimation::PlayAsync() {
    return Tween::AwaitCompletion(Play());
}

Async::Task<> BaseComponentAnimation::PlayBackwardsAsync() {
    PlayBackwards();
    // Waits by the clock, not on the tween: a delay of 0.25 and a duration of 0.5 give 750 ms.
    auto ms = static_cast<int>((delay + duration) * 1000);
    return Async::Delay(std::chrono::milliseconds(ms));
}

void BaseComponentAnimation::OnEnable() {
    if (activateOnEnable) Play();
}
void BaseComponentAnimation::OnDisable() {
    KillSequence();
}
void BaseComponentAnimation::OnDestroy() {
    KillSequence();
}

void BaseComponentAnimation::KillSequence() {
    // The pointer stays set after the kill, which is why PlayBackwards also checks IsActive.
    if (Sequence) Sequence->Kill(false);
}

void ComponentFadeAnimation::Awake() {
    _canvasGroup = GetComponent<Engine::UI::CanvasGroup>();
}

void ComponentFadeAnimation::OnAnimationSetup() {
    if (!_canvasGroup) return;
    try {
        _canvasGroup->SetAlpha(fromAlpha);
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    }
}

Tween::TweenPtr ComponentFadeAnimation::GetTween() {
    // A tween that changes nothing but lasts as long, so awaiting callers see the same timing
    // without a canvas group.
    if (!_canvasGroup) return Tween::Virtual<float>(0.0f, 0.0f, duration, [](float) {});
    return Tween::To(_canvasGroup, &Engine::UI::CanvasGroup::Alpha, &Engine::UI::CanvasGroup::SetAlpha,
                     toAlpha, duration)
        ->From(fromAlpha)
        ->SetEase(ease);
}

void ComponentOffsetAnimation::Awake() {
    // Taken once, so a run cut short midway cannot shift the resting place of later runs.
    _initialLocalPos = Transform().LocalPosition();
}

void ComponentOffsetAnimation::OnAnimationSetup() {
    Transform().SetLocalPosition(_initialLocalPos + fromOffset);
}

Tween::TweenPtr ComponentOffsetAnimation::GetTween() {
    return Tween::DOLocalMove(Transform(), _initialLocalPos, duration)
        ->From(_initialLocalPos + fromOffset)
        ->SetEase(ease);
}

void ComponentScaleAnimation::OnAnimationSetup() {
    Transform().SetLocalScale(From());
}

Tween::TweenPtr ComponentScaleAnimation::GetTween() {
    return Tween::DOScale(Transform(), To(), duration)->From(From())->SetEase(ease);
}

void ButtonScaleAnimation::Awake() {
    ComponentScaleAnimation::Awake();
    if (!_button) _button = GetComponent<Engine::UI::Button>();
    if (_button) _button->OnClick().AddListener({this, &ButtonScaleAnimation::OnClick});
}

void ButtonScaleAnimation::OnDestroy() {
    if (_button) _button->OnClick().RemoveListener({this, &ButtonScaleAnimation::OnClick});
    ComponentScaleAnimation::OnDestroy();
}

}  // namespace UI::Animations
