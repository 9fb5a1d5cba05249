#pragma once
// Looping attention effects for a button, each a sequence that restarts forever from the
// moment the component starts: a shine swept across a raw image's UV rect, a scale pulse and a
// nudge of an element. With the defaults the shine sweeps for 0.5 s every 1.5 s and the nudge
// moves for 0.5 s every 1.5 s; the pulse is off.
#include "engine/math/vector2.h"
#include "engine/objects/component.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/ui/image.h"
#include "tween/sequence.h"

namespace UI::Components {

class BlinkButton : public Engine::Behaviour {
  public:
    struct Settings {
        float startUvX = 0;
        // Multiplied by `direction`.
        float endUvX = 1;
        Engine::Ref<Engine::UI::RawImage> blink;
        bool animateScale = false;
        float scaleDuration = 1;  // half up, half down
        float scalePostTimeout = 0;
        float scaleValue = 1.1f;
        float blinkDuration = 0.5f;  // 0 or less: no shine
        float moveDuration = 0.5f;   // 0 or less: no nudge
        float timeout = 1;           // after each sweep and each nudge
        int direction = 1;
        Engine::Ref<Engine::RectTransform> moveRect;  // optional
        Engine::Ref<Engine::RectTransform> scaleRect;
        Engine::Vector2 moveOffset;
    };

    explicit BlinkButton(Settings settings);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    Tween::SequencePtr BuildBlink() const;
    Tween::SequencePtr BuildScale() const;
    Tween::SequencePtr BuildMove() const;
    // Endless and paused until Start; none when it would take no time.
    Tween::SequencePtr Loop(Tween::SequencePtr sequence);

    float _startUvX;
    float _endUvX;
    Engine::Ref<Engine::UI::RawImage> _blink;
    bool _animateScale;
    float _scaleDuration;
    float _scalePostTimeout;
    float _scaleValue;
    float _blinkDuration;
    float _moveDuration;
    float _timeout;
    int _direction;
    Engine::Ref<Engine::RectTransform> _moveRect;
    Engine::Ref<Engine::RectTransform> _scaleRect;
    Engine::Vector2 moveOffset;
    Engine::Vector2 _moveStart;
    Tween::SequencePtr _blinkTween, _scaleTween, _moveTween;
};

}  // namespace UI::Components
