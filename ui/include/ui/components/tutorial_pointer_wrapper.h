#pragma once
// The animated hand of the first-time tutorials: it appears on what the child should tap or drag
// and presses, taps, tours several targets, drags or runs along a path until hidden. The
// tutorials decide what to show when; this component only animates.
//
// The container is placed, scaled, moved and activated; the hand image inside it is faded,
// turned for the flips and moved by the tap. flipX mirrors the hand, flipY turns it by 140
// degrees in the screen plane (and makes its loop a tap upwards). The canvas group's opacity
// belongs to SetVisible alone: no show or hide touches it.
#include <optional>
#include <vector>

#include "async/cancellation.h"
#include "async/task.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/objects/component.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "tween/sequence.h"
#include "tween/tween_base.h"

namespace UI::Components {

class TutorialPointerWrapper : public Engine::Behaviour {
  public:
    TutorialPointerWrapper(Engine::Ref<Engine::UI::CanvasGroup> canvasGroup,
                           Engine::Ref<Engine::RectTransform> pointerContainer,
                           Engine::Ref<Engine::UI::Image> pointerImage);

    // After `delay` seconds (scaled), the hand appears on the target and presses it; with flipY it
    // taps upwards where it appeared instead of following the target. A newer single-target show
    // or Hide during the delay calls it off. Runs on by itself; failures are logged.
    void Show(const Engine::Ref<Engine::Transform>& target, bool flipX, bool flipY, float delay);
    // The same, the hand displaced by `offset` from the target.
    void Show(const Engine::Ref<Engine::Transform>& target, Engine::Vector2 offset, bool flipX, bool flipY,
              float delay);
    // Appears on the first target, then visits the others in turn and the first again, pressing
    // (tapping with flipY) 1.25 s at each, until `token` is cancelled. A cancellation during the
    // appearance or a move ends the task as cancelled. Hide does not end a tour.
    Async::Task<> Show(std::vector<Engine::Ref<Engine::Transform>> targets, Async::CancellationToken token,
                       bool flipX, bool flipY);
    // After `delay` seconds (not called off by Hide), a loop of press and drag by `moveOffset`
    // from the target displaced by `offset`; the task gives the loop so that the caller can kill it.
    Async::Task<Tween::SequencePtr> ShowDrag(Engine::Ref<Engine::Transform> target,
                                             Engine::Vector2 moveOffset, Engine::Vector2 offset, bool flipX,
                                             bool flipY, float delay);
    // A smooth loop through the world points, 3 s a pass, starting at once (`delay` is not used);
    // complete once it has started. It shows only when an earlier show activated the container.
    Async::Task<> ShowMovementByPath(std::vector<Engine::Vector3> path, bool flipX, bool flipY, float delay);
    // Ends the current show: the hand shrinks away in 0.5 s.
    void Hide();
    // Fades the whole pointer in or out in 0.25 s.
    void SetVisible(bool isVisible);
    // From the start of any show until Hide.
    bool IsActive() const { return _isActive; }
    // The hand's Euler angles for the flips, in degrees.
    static Engine::Vector3 TargetRotation(bool flipX, bool flipY);

  protected:
    void Awake() override;
    // After the updates, so that the hand keeps up with targets moved this frame.
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    Async::Task<> ShowFlow(Engine::Ref<Engine::Transform> target, bool flipX, bool flipY, float delay);
    Async::Task<> RunShow(Engine::Ref<Engine::Transform> target, bool flipX, bool flipY, float delay);
    // A loop that scales the container to 0.75 of `scale` and back, killed with `token`.
    void ScaleClickAnimation(Engine::Vector3 scale, Async::CancellationToken token);
    // A loop that moves the hand by `offset` and back.
    void PositionClickAnimation(Engine::Vector2 offset);
    void Attach(Engine::Ref<Engine::Transform> target);
    void PlaceOn(Engine::Vector3 worldPosition, bool flipX, bool flipY);
    void FadeHandIn();
    void StopHandTweens();
    void KillAnimations();
    void ReplaceTokenSource();

    Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::RectTransform> _pointerContainer;
    Engine::Ref<Engine::UI::Image> _pointerImage;
    Engine::Ref<Engine::Transform> _attachedTo;
    Engine::Vector2 _offset;
    Tween::SequencePtr _animationSequence;
    Tween::TweenPtr _animationTween;
    std::optional<Async::CancellationTokenSource> cancellationTokenSource;
    Async::CancellationTokenRegistration _sequenceKill;
    Async::CancellationTokenRegistration _pathKill;
    bool _isActive = false;
};

}  // namespace UI::Components
