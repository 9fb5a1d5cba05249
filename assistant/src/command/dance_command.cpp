/*
 * Runs a timed dance: the ambient sound pauses, the scene lights fade out, a disco ball appears
 * and the pet plays its disco animation. Action drives it: Dance makes the changes and records
 * what has to be put back, then waits for the time limit or the dance screen's end. Restore undoes
 * the recorded changes on success and failure alike. The ball outlives Action by the length of its
 * hiding animation, after which DestroyInstance removes it.
 */
#include "assistant/command/dance_command.h"

#include <charconv>
#include <functional>
#include <string>
#include <utility>

#include "async/exceptions.h"
#include "async/waits.h"
#include "async/when_any.h"
#include "di/scene_loader.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/objects/destroy.h"
#include "pet/reactions/animation_trigger_name.h"
#include "tween/tween.h"

namespace {

using Game::Mooble::View::Reactions::AnimationTriggerName;
using Game::Mooble::View::Reactions::TriggerHash;

// to_chars writes no terminator, so the string is built from the returned end pointer.
std::string FormatIntensity(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

// The child's stop, or the dance screen going without it: either ends the dance.
Async::Task<> Stopped(Async::Task<> screenDone) {
    // Only cancellation counts as a normal end; any other exception passes on to the waiting
    // Dance.
    try {
        co_await screenDone;
    } catch (const Async::OperationCanceledException&) {
    }
}

// One undo step; a failing one is logged and the others still run.
void Undo(const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
}

void FadeTo(const Engine::Ref<Engine::Light>& light, float intensity) {
    if (light.IsAlive())
        Tween::To(light, &Engine::Light::Intensity, &Engine::Light::SetIntensity, intensity,
                  DanceCommand::kLightsFadeSeconds);
}

}  // namespace

// A missing template turns into an empty one instead of a null being dereferenced.
DanceCommand::DanceCommand(std::shared_ptr<Di::Container> diContainer,
                           std::shared_ptr<IAmbientSoundController> ambientSoundController,
                           std::shared_ptr<Engine::Transform> discoBallParent,
                           std::shared_ptr<Engine::Template> discoBall,
                           std::shared_ptr<Engine::Light> mainSceneLight,
                           std::shared_ptr<Engine::Light> mainSceneAdditionalLight,
                           std::shared_ptr<StackNavigator> navigator,
                           std::shared_ptr<IReactionsView> reactionsView)
    : diContainer(std::move(diContainer)),
      ambientSoundController(std::move(ambientSoundController)),
      discoBallParent(discoBallParent),
      discoBall(discoBall ? *discoBall : Engine::Template()),
      mainSceneLight(mainSceneLight),
      mainSceneAdditionalLight(mainSceneAdditionalLight),
      navigator(std::move(navigator)),
      reactionsView(std::move(reactionsView)) {}

Async::Task<> DanceCommand::Action() {
    auto self = shared_from_this();
    ambientSoundController->PauseAmbient(kAmbientFadeOutSeconds).Forget();
    // Finishes a fade still running from an earlier dance, so that Dance records resting
    // brightness. Were a light on its way back to 1.2 caught at 0.5, Restore would later leave it
    // at 0.5.
    CompleteLightTweens();
    Engine::Debug::Log("[Dance] " + (mainSceneLight.IsAlive() ? FormatIntensity(mainSceneLight->Intensity())
                                                              : std::string()));
    // The exception is held so that Restore runs once on either path, and is rethrown to the
    // caller afterwards.
    std::exception_ptr failure;
    try {
        co_await Dance();
    } catch (...) {
        failure = std::current_exception();
    }
    Restore();
    if (failure) std::rethrow_exception(failure);
}

Async::Task<> DanceCommand::Dance() {
    auto self = shared_from_this();
    auto instance = Engine::Instantiate(discoBall, discoBallParent.Lock().get(), Di::InjectFrom(diContainer));
    discoBallInstance = instance->GetComponent<DiscoBall>();
    // The instance has to be destroyed here, since Restore reaches it only through its DiscoBall
    // component.
    if (!discoBallInstance.IsAlive()) {
        Engine::Destroy(instance);
        throw System::InvalidOperationException("The disco ball template has no DiscoBall");
    }

    // Recorded before the fades start. A light that is gone leaves its value empty, and Restore
    // then skips it.
    if (mainSceneLight.IsAlive()) changes.mainIntensity = mainSceneLight->Intensity();
    if (mainSceneAdditionalLight.IsAlive())
        changes.additionalIntensity = mainSceneAdditionalLight->Intensity();
    FadeTo(mainSceneLight, 0);
    FadeTo(mainSceneAdditionalLight, 0);

    discoBallInstance->Show();
    co_await Async::NextFrame();

    animationTokenSource = Async::CancellationTokenSource();
    // Set before PlayTrigger, so that Restore stops the animation even if that call throws.
    changes.danceStarted = true;
    reactionsView
        ->PlayTrigger(TriggerHash(AnimationTriggerName::Disco), animationTokenSource.Token(), true, 0)
        .Forget();

    changes.screen = navigator->Push<DanceCommandScreen>();
    auto timeUp = Async::DelaySeconds(kDanceSeconds);
    // Whichever comes first ends the wait: the time limit, the child's button or the screen's
    // destruction. If the screen is already gone, only the time limit remains.
    if (auto screen = changes.screen.Lock())
        co_await Async::WhenAny(std::move(timeUp), Stopped(screen->CompletionSource().Task()));
    else
        co_await timeUp;
}

// Each step depends on what was recorded, so this also works after a dance that failed halfway. If
// it failed before the intensities were read, for instance, no light is faded back.
void DanceCommand::Restore() {
    if (changes.danceStarted) {
        Undo([&] { reactionsView->ForceStop().Forget(); });
        animationTokenSource.Cancel();
    }
    // The fade to dark must be finished before the fade back begins, or two tweens would drive the
    // same light. A dance stopped mid-fade thus drops to 0 and then rises to the recorded value.
    Undo([&] { CompleteLightTweens(); });
    // Only the dance's own screen: whatever covers it stays, and the dance screen goes once it is
    // on top again. A cancelled source means the screen is already going.
    if (changes.screen.IsAlive() &&
        changes.screen->CompletionSource().Task().Status() != Async::TaskStatus::Canceled)
        Undo([&] {
            navigator->CreateCloseRequest(Engine::Ref<Zorbin::Navigation::StackScreen>(changes.screen))
                .Forget();
        });
    if (changes.mainIntensity) Undo([&] { FadeTo(mainSceneLight, *changes.mainIntensity); });
    if (changes.additionalIntensity)
        Undo([&] { FadeTo(mainSceneAdditionalLight, *changes.additionalIntensity); });
    if (discoBallInstance.IsAlive()) Undo([&] { discoBallInstance->Hide(); });
    Undo([&] { ambientSoundController->PlayAmbient(kAmbientFadeInSeconds); });
    // Not awaited, so Action can finish while the ball is still hiding.
    if (discoBallInstance.IsAssigned()) DestroyInstance().Forget();
}

void DanceCommand::CompleteLightTweens() {
    for (const auto& light : {mainSceneLight, mainSceneAdditionalLight})
        if (light.IsAlive()) Tween::Complete(light);
}

// Waits for as long as the ball's animation takes, so the fade started by Hide can be seen to its
// end. The reference is locked again afterwards because the ball may have been destroyed
// meanwhile.
Async::Task<> DanceCommand::DestroyInstance() {
    auto self = shared_from_this();
    const double animationTime = discoBallInstance.IsAlive() ? discoBallInstance->AnimationTime() : 0.0;
    co_await Async::DelaySeconds(animationTime);
    if (auto ball = discoBallInstance.Lock()) Engine::Destroy(ball->GameObject());
}
