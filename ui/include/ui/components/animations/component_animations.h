#pragma once
// Entrance and exit animations of screen elements: a delay, then one tween from a start state to
// an end state, played when the element is enabled and playable backwards when the screen leaves.
#include "async/task.h"
#include "engine/math/vector3.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "tween/ease.h"
#include "tween/sequence.h"
#include "tween/tween_base.h"

namespace UI::Animations {

class BaseComponentAnimation : public Engine::Behaviour {
  public:
    bool activateOnEnable = true;
    float duration = 0.3f;
    float delay = 0;
    Tween::Ease ease = Tween::Ease::OutBack;
    int loops = 0;  // -1 forever; 0 and 1 play once
    Tween::LoopType loopType = Tween::LoopType::Restart;
    // Built by the last Play; kept after completing so it can be played backwards.
    Tween::SequencePtr Sequence;

    // Kills the current sequence without completing it, sets up the start state, plays anew.
    Tween::SequencePtr Play();
    // Backwards from where it stands; nothing without a live sequence.
    Tween::SequencePtr PlayBackwards();
    // Ends when the sequence completes or is killed.
    Async::Task<> PlayAsync();
    // A plain wait of delay + duration (whole milliseconds, scaled time); it does not follow
    // the sequence, so a looping animation may still run when it ends.
    Async::Task<> PlayBackwardsAsync();

  protected:
    virtual void OnAnimationSetup() = 0;
    virtual Tween::TweenPtr GetTween() = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void KillSequence();
};

class ComponentFadeAnimation : public BaseComponentAnimation {
  public:
    float fromAlpha = 0;
    float toAlpha = 1;

  protected:
    void Awake() override;
    void OnAnimationSetup() override;
    Tween::TweenPtr GetTween() override;

  private:
    Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
};

class ComponentOffsetAnimation : public BaseComponentAnimation {
  public:
    Engine::Vector3 fromOffset;

  protected:
    void Awake() override;
    void OnAnimationSetup() override;
    Tween::TweenPtr GetTween() override;

  private:
    Engine::Vector3 _initialLocalPos;
};

class ComponentScaleAnimation : public BaseComponentAnimation {
  public:
    bool useVector = false;
    float fromScale = 0;
    float toScale = 1;
    Engine::Vector3 fromScaleVector{0, 0, 0};
    Engine::Vector3 toScaleVector{1, 1, 1};

  protected:
    void OnAnimationSetup() override;
    Tween::TweenPtr GetTween() override;

  private:
    Engine::Vector3 From() const {
        return useVector ? fromScaleVector : Engine::Vector3(fromScale, fromScale, fromScale);
    }
    Engine::Vector3 To() const {
        return useVector ? toScaleVector : Engine::Vector3(toScale, toScale, toScale);
    }
};

// Replays the scale animation on every click of its button.
class ButtonScaleAnimation : public ComponentScaleAnimation {
  public:
    void SetButton(Engine::Ref<Engine::UI::Button> button) { _button = std::move(button); }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnClick() { Play(); }
    Engine::Ref<Engine::UI::Button> _button;
};

}  // namespace UI::Animations
