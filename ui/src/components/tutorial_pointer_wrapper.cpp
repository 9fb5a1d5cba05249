/*
 * Shows a tutorial hand that points at targets, taps, drags or runs along a path. The container
 * carries the position and the scale; the image inside it carries the fade, the rotation and the
 * tapping shift. While a target is attached, LateUpdate keeps the container on it, so flows that
 * tween the container's position detach first. The flows place the container at zero scale, grow
 * it and run a looping animation. The current token source calls off a waiting Show and the loops
 * registered with it; Hide cancels it and shrinks the container.
 */
#include "ui/components/tutorial_pointer_wrapper.h"

#include <exception>
#include <string>
#include <utility>

#include "async/exceptions.h"
#include "async/suppress.h"
#include "async/waits.h"
#include "engine/log.h"
#include "tween/await.h"
#include "tween/shake_path.h"
#include "tween/transform_tweens.h"
#include "tween/tween.h"
#include "tween/ui_tweens.h"

namespace UI::Components {

namespace {
constexpr float kAppearSeconds = 0.5f;
constexpr float kFadeInSeconds = 0.5f;
constexpr float kVisibilitySeconds = 0.25f;
constexpr float kTourStaySeconds = 1.25f;
constexpr float kTourMoveSeconds = 0.5f;
constexpr float kPathPassSeconds = 3;
constexpr int kPathResolution = 10;
const Engine::Vector2 kTapOffset{0, 25};
// The full size: appearances grow to it and presses return to it.
const Engine::Vector3 kPressScale{1, 1, 1};

std::string NameOf(const Engine::Ref<Engine::Transform>& target) {
    auto alive = target.Lock();
    return alive ? alive->Name() : std::string();
}

void LogAttached(const Engine::Ref<Engine::Transform>& target) {
    Engine::Debug::Log("[Tutorial] attached to = " + NameOf(target));
}
}  // namespace

TutorialPointerWrapper::TutorialPointerWrapper(Engine::Ref<Engine::UI::CanvasGroup> canvasGroup,
                                               Engine::Ref<Engine::RectTransform> pointerContainer,
                                               Engine::Ref<Engine::UI::Image> pointerImage)
    : _canvasGroup(std::move(canvasGroup)),
      _pointerContainer(std::move(pointerContainer)),
      _pointerImage(std::move(pointerImage)) {}

// The flips turn about different axes and can be combined: both together give (0, 180, 140).
Engine::Vector3 TutorialPointerWrapper::TargetRotation(bool flipX, bool flipY) {
    return {0, flipX ? 180.0f : 0.0f, flipY ? 140.0f : 0.0f};
}

void TutorialPointerWrapper::Awake() {
    // Show and Hide cancel this source, so it must exist before either is called.
    ReplaceTokenSource();
    _pointerContainer->GameObject().SetActive(false);
}

void TutorialPointerWrapper::LateUpdate() {
    auto target = _attachedTo.Lock();
    if (!target) return;
    // SetPosition first wipes out the offset of the previous frame, so adding it again does not
    // pile up.
    _pointerContainer->SetPosition(target->Position());
    _pointerContainer->SetAnchoredPosition(_pointerContainer->AnchoredPosition() + _offset);
}

void TutorialPointerWrapper::OnDestroy() {
    KillAnimations();
}

// Does not cancel the source it replaces: a caller that wants the old waits ended cancels first,
// as RunShow does.
void TutorialPointerWrapper::ReplaceTokenSource() {
    // Linked to the component's life, so that a destroyed pointer's waits end with it.
    cancellationTokenSource =
        Async::CancellationTokenSource::CreateLinkedTokenSource(DestroyCancellationToken());
}

// Stops the loop and the shrink held in the two members. Fades and appearance tweens are not held
// there and are stopped through their targets with Tween::Kill.
void TutorialPointerWrapper::KillAnimations() {
    if (_animationSequence) _animationSequence->Kill();
    if (_animationTween) _animationTween->Kill();
    _animationSequence.reset();
    _animationTween.reset();
}

void TutorialPointerWrapper::StopHandTweens() {
    // The fade runs on the image and the tapping shift on its rect, so both targets need a kill.
    Tween::Kill(_pointerImage);
    Tween::Kill(_pointerImage->GetComponent<Engine::RectTransform>());
}

void TutorialPointerWrapper::FadeHandIn() {
    StopHandTweens();
    Tween::DOFade(Engine::Ref<Engine::UI::Graphic>(_pointerImage), 1, kFadeInSeconds);
}

void TutorialPointerWrapper::Attach(Engine::Ref<Engine::Transform> target) {
    _attachedTo = std::move(target);
    LogAttached(_attachedTo);
}

void TutorialPointerWrapper::PlaceOn(Engine::Vector3 worldPosition, bool flipX, bool flipY) {
    _pointerContainer->SetLocalScale(Engine::Vector3::Zero());
    _pointerContainer->SetPosition(worldPosition);
    _pointerImage->Transform().SetEulerAngles(TargetRotation(flipX, flipY));
}

void TutorialPointerWrapper::Show(const Engine::Ref<Engine::Transform>& target, bool flipX, bool flipY,
                                  float delay) {
    ShowFlow(target, flipX, flipY, delay).Forget();
}

void TutorialPointerWrapper::Show(const Engine::Ref<Engine::Transform>& target, Engine::Vector2 offset,
                                  bool flipX, bool flipY, float delay) {
    Show(target, flipX, flipY, delay);
    // The flow has reset the offset before its first wait.
    _offset = offset;
}

Async::Task<> TutorialPointerWrapper::ShowFlow(Engine::Ref<Engine::Transform> target, bool flipX, bool flipY,
                                               float delay) {
    // The flow uses members after its waits, so it holds the component until it ends.
    auto self = Engine::StrongRef(this);
    try {
        co_await RunShow(std::move(target), flipX, flipY, delay);
    } catch (const Async::OperationCanceledException&) {
        // Called off during the appearance, or the pointer went.
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("[Tutorial] pointer exception ") + error.what());
    }
}

Async::Task<> TutorialPointerWrapper::RunShow(Engine::Ref<Engine::Transform> target, bool flipX, bool flipY,
                                              float delay) {
    _isActive = true;
    if (!target) Engine::Debug::LogError("[Tutorial] target is null");
    // Throws for a missing target, which ends the flow through its log.
    Engine::Debug::LogError("[Tutorial] new target is " + target->Name());
    _offset = Engine::Vector2::Zero();
    // Ends the wait or appearance of an earlier Show and runs the kills registered with its token.
    // The new token has to come from the new source, as the old one stays cancelled.
    cancellationTokenSource->Cancel();
    ReplaceTokenSource();
    const Async::CancellationToken token = cancellationTokenSource->Token();

    // A call-off during the delay comes back as a flag, not an exception, so a newer Show or a
    // Hide ends this one before it places the pointer.
    const bool cancelled = co_await Async::SuppressCancellationThrow(
        Async::DelaySeconds(delay, false, Async::PlayerLoopTiming::Update, token));
    if (cancelled) {
        if (!DestroyCancellationToken().IsCancellationRequested())
            Engine::Debug::LogError("[Tutorial] was cancelled for target " + NameOf(target));
        co_return;
    }

    Attach(target);
    // The tapping and dragging loops are not registered with a token, so the cancel above does not
    // stop them.
    if (_animationSequence) _animationSequence->Kill();
    PlaceOn(target->Position(), flipX, flipY);
    _pointerContainer->GameObject().SetActive(true);
    FadeHandIn();
    // Also ends a shrinking of Hide that still runs.
    Tween::Kill(_pointerContainer);
    // A tapping loop stopped halfway leaves the hand shifted.
    _pointerImage->GetComponent<Engine::RectTransform>()->SetAnchoredPosition(Engine::Vector2::Zero());

    // A Hide or a newer Show during the growth throws out of here to ShowFlow, so this flow starts
    // no loop afterwards.
    co_await Tween::AwaitCompletion(Tween::DOScale(_pointerContainer, kPressScale, kAppearSeconds), token);

    if (flipY) {
        // The tap moves the hand inside a container that stays where it is. The scaling press
        // keeps the target attached and goes on following it.
        Attach(nullptr);
        PositionClickAnimation(kTapOffset);
    } else {
        ScaleClickAnimation(kPressScale, token);
    }
}

void TutorialPointerWrapper::ScaleClickAnimation(Engine::Vector3 scale, Async::CancellationToken token) {
    if (token.IsCancellationRequested()) return;
    Tween::Kill(_pointerContainer);
    KillAnimations();
    auto sequence = Tween::NewSequence();
    // One round takes a second: to the given scale, down to three quarters of it and up again.
    sequence->Append(Tween::DOScale(_pointerContainer, scale, 0.25f))
        ->Append(Tween::DOScale(_pointerContainer, scale * 0.75f, 0.5f))
        ->Append(Tween::DOScale(_pointerContainer, scale, 0.25f))
        ->AppendInterval(0);
    // -1 repeats without end, so something has to kill it: KillAnimations or the cancelled token.
    sequence->SetLoops(-1);
    sequence->Play();
    _animationSequence = sequence;
    // The weak pointer keeps the registration from prolonging the sequence's life; the callback
    // does nothing once that is gone.
    _sequenceKill = token.Register([weak = std::weak_ptr<Tween::Sequence>(sequence)] {
        if (auto running = weak.lock()) running->Kill();
    });
}

void TutorialPointerWrapper::PositionClickAnimation(Engine::Vector2 offset) {
    Tween::Kill(_pointerContainer);
    KillAnimations();
    auto hand = _pointerImage->GetComponent<Engine::RectTransform>();
    // Where the hand stands now is its rest: from (0, 0) with the tap offset it goes to (0, 25)
    // and back in one second.
    const Engine::Vector2 start = hand->AnchoredPosition();
    auto sequence = Tween::NewSequence();
    sequence->Append(Tween::DOAnchorPos(hand, start + offset, 0.5f))
        ->Append(Tween::DOAnchorPos(hand, start, 0.5f))
        ->AppendInterval(0);
    sequence->SetLoops(-1);
    sequence->Play();
    _animationSequence = sequence;
}

Async::Task<> TutorialPointerWrapper::Show(std::vector<Engine::Ref<Engine::Transform>> targets,
                                           Async::CancellationToken tourToken, bool flipX, bool flipY) {
    auto self = Engine::StrongRef(this);
    // A tour also ends, as cancelled, with the pointer.
    auto tour =
        Async::CancellationTokenSource::CreateLinkedTokenSource(tourToken, DestroyCancellationToken());
    const Async::CancellationToken token = tour.Token();
    _isActive = true;
    KillAnimations();
    // at() throws for an empty list, so the indexing and the modulo below have at least one entry.
    PlaceOn(targets.at(0)->Position(), flipX, flipY);
    _pointerContainer->GameObject().SetActive(true);
    Attach(targets[0]);

    FadeHandIn();
    Tween::Kill(_pointerContainer);
    _pointerImage->GetComponent<Engine::RectTransform>()->SetAnchoredPosition(Engine::Vector2::Zero());
    co_await Tween::AwaitCompletion(Tween::DOScale(_pointerContainer, kPressScale, kAppearSeconds), token);

    co_await Async::NextFrame();
    // The wait for the frame takes no token, so the call-off is checked by hand.
    if (token.IsCancellationRequested()) co_return;
    // While attached, LateUpdate would pull the container back to the first target during the
    // moves.
    Attach(nullptr);
    std::size_t index = 0;
    while (!token.IsCancellationRequested()) {
        // The pointer already stands on target 0, so with three targets the order is 1, 2, 0, 1. A
        // single target gives 0 again.
        index = (index + 1) % targets.size();
        co_await Tween::AwaitCompletion(
            Tween::DOMove(_pointerContainer, targets[index]->Position(), kTourMoveSeconds), token);
        if (flipY)
            PositionClickAnimation(kTapOffset);
        else
            ScaleClickAnimation(kPressScale, token);
        // Cancellation is suppressed so that the loop just started is still killed below before
        // the tour ends.
        co_await Async::SuppressCancellationThrow(
            Async::DelaySeconds(kTourStaySeconds, false, Async::PlayerLoopTiming::Update, token));
        KillAnimations();
    }
}

Async::Task<Tween::SequencePtr> TutorialPointerWrapper::ShowDrag(Engine::Ref<Engine::Transform> target,
                                                                 Engine::Vector2 moveOffset,
                                                                 Engine::Vector2 offset, bool flipX,
                                                                 bool flipY, float delay) {
    auto self = Engine::StrongRef(this);
    Attach(nullptr);
    _offset = Engine::Vector2::Zero();
    _isActive = true;
    StopHandTweens();
    Tween::Kill(_pointerContainer);
    KillAnimations();
    auto hand = _pointerImage->GetComponent<Engine::RectTransform>();
    hand->SetAnchoredPosition(Engine::Vector2::Zero());

    // Hide does not call a drag off; only the pointer's end does.
    co_await Async::DelaySeconds(delay, false, Async::PlayerLoopTiming::Update, DestroyCancellationToken());

    PlaceOn(target->Position(), flipX, flipY);
    // The offset is built in once here, since LateUpdate adds _offset for attached targets alone.
    const Engine::Vector2 placed = _pointerContainer->AnchoredPosition() + offset;
    _pointerContainer->SetAnchoredPosition(placed);
    _pointerContainer->GameObject().SetActive(true);

    // Another call may have started a loop during the delay.
    if (_animationSequence) _animationSequence->Kill();
    auto sequence = Tween::NewSequence();
    // One round lasts 2.35 seconds: 0.5 fade in, 0.25 growth, 0.5 press, 1 drag and 0.1 fade out.
    sequence->Append(Tween::DOFade(Engine::Ref<Engine::UI::Graphic>(_pointerImage), 1, 0.5f))
        ->Append(Tween::DOScale(_pointerContainer, 1.0f, 0.25f))
        ->Append(Tween::DOScale(_pointerContainer, 0.75f, 0.5f))
        ->Append(Tween::DOAnchorPos(_pointerContainer, placed + moveOffset, 1))
        ->Append(Tween::DOFade(Engine::Ref<Engine::UI::Graphic>(_pointerImage), 0, 0.1f));
    sequence->SetLoops(-1);
    sequence->Play();
    _animationSequence = sequence;
    co_return sequence;
}

Async::Task<> TutorialPointerWrapper::ShowMovementByPath(std::vector<Engine::Vector3> path, bool flipX,
                                                         bool flipY, float /*delay*/) {
    auto self = Engine::StrongRef(this);
    Attach(nullptr);
    _isActive = true;
    // The path needs a first point; at() throws otherwise.
    PlaceOn(path.at(0), flipX, flipY);
    FadeHandIn();
    _pointerImage->GetComponent<Engine::RectTransform>()->SetAnchoredPosition(Engine::Vector2::Zero());

    co_await Tween::AwaitCompletion(Tween::DOScale(_pointerContainer, kPressScale, kAppearSeconds),
                                    DestroyCancellationToken());

    // The earlier source is left as it is: what it governs goes on.
    ReplaceTokenSource();
    auto movement = Tween::DOPath(_pointerContainer, path, kPathPassSeconds, Tween::PathType::CatmullRom,
                                  kPathResolution);
    movement->SetLoops(-1);
    // Bound to the new source, so that a Hide or the next Show of a single target ends the endless
    // movement.
    _pathKill = cancellationTokenSource->Token().Register([weak = std::weak_ptr<Tween::TweenBase>(movement)] {
        if (auto running = weak.lock()) running->Kill();
    });
}

void TutorialPointerWrapper::Hide() {
    // Comes first so that a Show still waiting ends and does not bring the pointer back.
    cancellationTokenSource->Cancel();
    KillAnimations();
    StopHandTweens();
    // Must come before the shrink below, which has the same target and would be killed too.
    Tween::Kill(_pointerContainer);
    _pointerImage->GetComponent<Engine::RectTransform>()->SetAnchoredPosition(Engine::Vector2::Zero());
    // Kept in the member so that KillAnimations can stop the shrink when the pointer is shown
    // again.
    _animationTween = Tween::DOScale(_pointerContainer, Engine::Vector3::Zero(), kAppearSeconds);
    Attach(nullptr);
    _isActive = false;
}

// Fades the whole group, apart from the hand's own fade; the running flow and _isActive are not
// touched.
void TutorialPointerWrapper::SetVisible(bool isVisible) {
    Tween::Kill(_canvasGroup);
    Tween::DOFade(_canvasGroup, isVisible ? 1.0f : 0.0f, kVisibilitySeconds);
}

}  // namespace UI::Components
