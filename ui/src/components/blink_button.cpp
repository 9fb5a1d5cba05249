/*
 * Runs up to three endless animations on a button: a texture sweep, a scale pulse and a move.
 * Awake builds them paused, Start sets them going and OnDestroy kills them. They are separate
 * sequences, so each repeats at its own length.
 */
#include "ui/components/blink_button.h"

#include "tween/transform_tweens.h"
#include "tween/tween.h"

namespace UI::Components {

BlinkButton::BlinkButton(Settings settings)
    : _startUvX(settings.startUvX),
      _endUvX(settings.endUvX),
      _blink(std::move(settings.blink)),
      _animateScale(settings.animateScale),
      _scaleDuration(settings.scaleDuration),
      _scalePostTimeout(settings.scalePostTimeout),
      _scaleValue(settings.scaleValue),
      _blinkDuration(settings.blinkDuration),
      _moveDuration(settings.moveDuration),
      _timeout(settings.timeout),
      _direction(settings.direction),
      _moveRect(std::move(settings.moveRect)),
      _scaleRect(std::move(settings.scaleRect)),
      moveOffset(settings.moveOffset) {}

void BlinkButton::Awake() {
    // Has to precede BuildMove, which uses this position as both the start and the base of the
    // offset.
    if (_moveRect) _moveStart = _moveRect->AnchoredPosition();
    if (_blinkDuration > 0) _blinkTween = Loop(BuildBlink());
    if (_animateScale) _scaleTween = Loop(BuildScale());
    if (_moveDuration > 0) _moveTween = Loop(BuildMove());
}

void BlinkButton::Start() {
    for (const auto& sequence : {_blinkTween, _scaleTween, _moveTween})
        if (sequence) sequence->Play();
}

void BlinkButton::OnDestroy() {
    // Goes over pointers so that reset clears the members themselves, not copies.
    for (auto* sequence : {&_blinkTween, &_scaleTween, &_moveTween}) {
        if (*sequence) (*sequence)->Kill();
        sequence->reset();
    }
}

Tween::SequencePtr BlinkButton::BuildBlink() const {
    Engine::Ref<Engine::UI::RawImage> image = _blink;
    auto sweep = Tween::To(
                     image, [](Engine::UI::RawImage& raw) { return raw.UvRect().x; },
                     [](Engine::UI::RawImage& raw, float x) {
                         // Reads the whole rectangle back so that only x changes and y, width and
                         // height survive.
                         Engine::Rect uv = raw.UvRect();
                         uv.x = x;
                         raw.SetUvRect(uv);
                     },
                     _endUvX * static_cast<float>(_direction), _blinkDuration)
                     ->From(_startUvX);
    return Tween::NewSequence()->Append(sweep)->AppendInterval(_timeout);
}

Tween::SequencePtr BlinkButton::BuildScale() const {
    // A _scaleDuration of 0.4 gives 0.2 out and 0.2 back. Ending at 1 lets the loop restart
    // without a jump when the rect began at 1.
    const float half = _scaleDuration / 2;
    return Tween::NewSequence()
        ->Append(Tween::DOScale(_scaleRect, _scaleValue, half))
        ->Append(Tween::DOScale(_scaleRect, 1, half))
        ->AppendInterval(_scalePostTimeout);
}

Tween::SequencePtr BlinkButton::BuildMove() const {
    auto sequence = Tween::NewSequence();
    // Without a rect only the wait remains, and if that is zero too, Loop drops the sequence.
    if (_moveRect)
        sequence->Append(
            Tween::DOAnchorPos(_moveRect, _moveStart + moveOffset, _moveDuration)->From(_moveStart));
    return sequence->AppendInterval(_timeout);
}

Tween::SequencePtr BlinkButton::Loop(Tween::SequencePtr sequence) {
    // Written as a negated comparison so that a NaN length is refused along with zero.
    if (!(sequence->Duration(false) > 0)) {
        // An endless loop of no length would never let its frame end.
        sequence->Kill();
        return nullptr;
    }
    sequence->SetLoops(-1, Tween::LoopType::Restart)->SetTarget(Engine::Ref<BlinkButton>(this));
    sequence->Pause();
    return sequence;
}

}  // namespace UI::Components
