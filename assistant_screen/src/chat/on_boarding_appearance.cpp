// The pet's first appearance, as the greeting onboarding plays it: the pet jumps in, blows a gum
// bubble and gets stuck, the child taps the bubble until it bursts, the pet falls, stands up and
// thanks the child.
#include <chrono>

#include "assistant_screen/chat/assistant_on_boarding_component.h"
#include "async/waits.h"
#include "engine/log.h"
#include "tween/await.h"
#include "tween/transform_tweens.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

namespace {

Async::Task<> WaitMs(int ms, Async::CancellationToken token) {
    return Async::Delay(std::chrono::milliseconds(ms), false, Async::PlayerLoopTiming::Update, token);
}

}  // namespace

// Gives false when the show is disabled or has no gum, and true only after the last step. The
// steps run strictly in order, each building on where the last one left the pet, the gum and the
// speech bubble.
Async::Task<bool> AssistantOnBoardingComponent::ShowOnBoardingAppearance(ResponseConfigs responseConfigs) {
    auto self = shared_from_this();
    auto* controller = onBoardingEnvironmentController.get();
    if (!controller || !controller->IsOnBoardingAppearanceEnabled()) co_return false;
    if (!controller->BubbleGum()) {
        // A scene without the gum cannot stage the show; the relay's greeting stands in.
        Engine::Debug::LogWarning("[Assistant] The first appearance has no gum to blow");
        co_return false;
    }
    // Taken over only after both checks, so a false result leaves the component's stored configs
    // unchanged.
    _responseConfigs = std::move(responseConfigs);
    auto lifetime = _lifetime.Token();
    const auto& bubble = moobleResponseComponent->Container();
    Engine::Ref<Engine::Transform> bubbleTransform(bubble);

    screenStateData->IsOnBoardingAppearance = true;
    // Comes before the jump, which moves the pet from the hidden position to its place.
    controller->HidePetForShow();
    co_await controller->MoobleJumpOut();
    // Not awaited: the bubble slides while the greeting plays.
    if (bubble) Tween::DOAnchorPosY(bubble, -50, 0.25f);
    co_await PlayConfig(GreetOnBoardingStep::AppearanceGreet, true, true);
    co_await WaitMs(200, lifetime);
    // Awaited, so the speech bubble is gone before the pet starts on the gum.
    if (bubble) co_await Tween::AwaitCompletion(Tween::DOScale(bubbleTransform, 0.0f, 0.25f), lifetime);
    co_await controller->BlowUpGum();
    // BlowUpGum returns with tweens of up to one second still running; this pause outlasts them.
    co_await WaitMs(1500, lifetime);

    // Emptied while the bubble is scaled to zero, so the greeting does not reappear as it grows.
    moobleResponseComponent->SetResponseText("");
    if (bubble) {
        Tween::DOScale(bubbleTransform, 1.0f, 0.25f);
        Tween::DOAnchorPosY(bubble, controller->HideBannerOnOnBoardingGreeting() ? -50.0f : -5.0f, 0.1f);
    }
    co_await PlayConfig(GreetOnBoardingStep::StuckInGumOhNo, false, false);
    co_await Async::NextFrame(Async::PlayerLoopTiming::Update, lifetime);
    co_await PlayConfig(GreetOnBoardingStep::StuckInGumImStuck, false, false);
    co_await Async::NextFrame(Async::PlayerLoopTiming::Update, lifetime);
    co_await PlayConfig(GreetOnBoardingStep::StuckInGumTapToBubble, false, false);
    // Not awaited, so the tap countdown is already waiting when the pointer appears 300 ms later.
    controller->ShowTapPointer(300).ForgetQuietly();
    controller->TrackGreetingsStepStartEvent("Burst the gum");
    co_await controller->GumTapsCountDown();
    CancelAnswer();
    controller->TrackGreetingsStepEndEvent("Burst the gum", "empty");
    controller->TrackGreetingsStepStartEvent("Gratitude");
    if (bubble) {
        Tween::DOScale(bubbleTransform, 0.0f, 0.25f);
        Tween::DOAnchorPosY(bubble, -50, 0.15f);
    }
    co_await controller->FallAndStandUp();
    moobleResponseComponent->SetResponseText("");
    if (bubble) Tween::DOScale(bubbleTransform, 1.0f, 0.25f);
    co_await PlayConfig(GreetOnBoardingStep::AfterGettingUp, true, true);
    controller->TrackGreetingsStepEndEvent("Gratitude", "empty");
    // Forgets the pet's saved position, so a later RestorePet leaves the pet where the show ended.
    // If the show breaks off earlier, RestorePet can still put it back.
    controller->MarkShowFinished();
    co_return true;
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
