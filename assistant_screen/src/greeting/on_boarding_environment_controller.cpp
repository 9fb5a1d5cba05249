/*
 * Stages the pet's first appearance around the gum: it reads the settings, builds the gum and
 * gathers the responses, then offers the show's steps as coroutines. AssistantOnBoardingComponent
 * calls them in order: hide, jump out, blow the gum, show the pointer, count taps, fall and stand
 * up. The steps share the gum instance, the tap count and the pet's saved position. Delays and
 * polls run on the lifetime token, which Dispose cancels.
 */
#include "assistant_screen/greeting/on_boarding_environment_controller.h"

#include <algorithm>
#include <chrono>

#include "async/waits.h"
#include "async/when_all.h"
#include "di/scene_loader.h"
#include "engine/log.h"
#include "engine/objects/destroy.h"
#include "tween/await.h"
#include "tween/transform_tweens.h"
#include "tween/tween.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

using Services::UserOnBoarding::OnBoardingPlacement;

// Scene objects become Engine::Ref values that can be tested for life later, while templates and
// audio sources stay shared. Missing objects give empty references and a missing sound list gives
// an empty one, so the steps test before use. The container is kept weakly and locked at each use.
OnBoardingEnvironmentController::OnBoardingEnvironmentController(
    std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> remoteConfigService,
    std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService,
    std::shared_ptr<IUserOnBoardingService> userOnBoardingService,
    std::shared_ptr<IAssistantService> assistantService,
    std::shared_ptr<Game::Mooble::View::MoobleView> moobleView, std::shared_ptr<IReactionsView> reactionsView,
    std::shared_ptr<Di::Container> container,
    std::shared_ptr<Services::UserOnBoarding::OnBoardingResponseConfigsSet> configsSet,
    std::shared_ptr<Engine::Template> bubbleGumTemplate, std::shared_ptr<Engine::GameObject> bubbleGumOnFloor,
    std::shared_ptr<Engine::Template> stunnedHeadVfx, std::shared_ptr<Engine::Template> fallBottomVfx,
    std::shared_ptr<Engine::Template> bubbleVfx, std::shared_ptr<Engine::RectTransform> bubbleTapTarget,
    std::shared_ptr<Engine::Transform> bubbleContainer,
    std::shared_ptr<UI::Components::TutorialPointerWrapper> tutorialPointer,
    std::shared_ptr<Engine::AudioSource> effectsAudioSource,
    std::shared_ptr<Engine::AudioSource> bubblePopAudioSource,
    std::shared_ptr<std::vector<AppearanceAudio>> appearanceAudio)
    : remoteConfigService(std::move(remoteConfigService)),
      analyticsService(std::move(analyticsService)),
      userOnBoardingService(std::move(userOnBoardingService)),
      assistantService(std::move(assistantService)),
      moobleView(moobleView ? Engine::Ref<Game::Mooble::View::MoobleView>(*moobleView)
                            : Engine::Ref<Game::Mooble::View::MoobleView>()),
      reactionsView(std::move(reactionsView)),
      container(container),
      configsSet(std::move(configsSet)),
      bubbleGumTemplate(std::move(bubbleGumTemplate)),
      bubbleGumOnFloor(bubbleGumOnFloor ? Engine::Ref<Engine::GameObject>(*bubbleGumOnFloor)
                                        : Engine::Ref<Engine::GameObject>()),
      stunnedHeadVfx(std::move(stunnedHeadVfx)),
      fallBottomVfx(std::move(fallBottomVfx)),
      bubbleVfx(std::move(bubbleVfx)),
      bubbleTapTarget(bubbleTapTarget ? Engine::Ref<Engine::RectTransform>(*bubbleTapTarget)
                                      : Engine::Ref<Engine::RectTransform>()),
      bubbleContainer(bubbleContainer ? Engine::Ref<Engine::Transform>(*bubbleContainer)
                                      : Engine::Ref<Engine::Transform>()),
      tutorialPointer(tutorialPointer ? Engine::Ref<UI::Components::TutorialPointerWrapper>(*tutorialPointer)
                                      : Engine::Ref<UI::Components::TutorialPointerWrapper>()),
      effectsAudioSource(std::move(effectsAudioSource)),
      bubblePopAudioSource(std::move(bubblePopAudioSource)),
      appearanceAudio(appearanceAudio ? *appearanceAudio : std::vector<AppearanceAudio>{}) {}

// The settings are read first because PrepareEnvironment depends on the enabled flag. Responses
// are prepared even when the appearance is switched off, as only PrepareEnvironment looks at that
// flag.
void OnBoardingEnvironmentController::Initialize() {
    // With a target of zero or less, GumTapsCountDown does not wait for taps, as 0 < 0 is already
    // false.
    targetBubbleTapsCount =
        static_cast<std::int32_t>(remoteConfigService->GetValue("targetBubbleTapsCount").LongValue());
    _isOnBoardingAppearanceEnabled =
        remoteConfigService->GetValue("isOnBoardingAppearanceEnabled").BoolValue();
    _hideBannerOnOnBoardingGreeting =
        remoteConfigService->GetValue("hideBannerOnOnBoardingGreeting").BoolValue();
    if (userOnBoardingService->OnBoardingPlacement() == OnBoardingPlacement::OnGreet &&
        userOnBoardingService->IsOnBoardingCanBeShowed()) {
        PrepareEnvironment();
        PrepareResponses().Forget();
    }
}

void OnBoardingEnvironmentController::Dispose() {
    _lifetime.Cancel();
}

// Can be called again: the earlier gum is destroyed and the tap count starts from zero.
void OnBoardingEnvironmentController::PrepareEnvironment() {
    if (!_isOnBoardingAppearanceEnabled) return;
    // The gum on the floor is what remains after the burst, so it stays hidden until
    // GumTapsCountDown shows it.
    if (bubbleGumOnFloor) bubbleGumOnFloor->SetActive(false);
    bubbleTapsCount = 0;
    if (bubbleGumInstance) Engine::Destroy(bubbleGumInstance->GameObject());
    // Cleared before the early return below, so no reference to the destroyed gum remains.
    bubbleGumInstance = {};
    auto owner = container.lock();
    if (!bubbleGumTemplate || !owner) return;
    // Injecting from the container gives the gum's components their dependencies as it is created.
    auto gum = Engine::Instantiate(*bubbleGumTemplate, bubbleContainer.Get(), Di::InjectFrom(owner));
    bubbleGumInstance = gum->GetComponent<Game::Squishing::BubbleGumInstance>();
    // Out of sight with the pet until the show starts.
    gum->SetActive(false);
    if (!bubbleGumInstance) return;
    // Touches must not count before the child is asked to tap; ShowTapPointer enables the
    // collider.
    if (bubbleGumInstance->Collider()) bubbleGumInstance->Collider()->SetEnabled(false);
    // The callback lives on the gum object, so it holds the controller weakly and does not keep it
    // alive.
    std::weak_ptr<OnBoardingEnvironmentController> weak = weak_from_this();
    bubbleGumInstance->OnSquishingEnd = [weak] {
        if (auto self = weak.lock()) self->HandleSquishingEnd();
    };
}

// Waits until the assistant service is bootstrapped, then requests the responses and looks up the
// ready-made configs. Without that wait the requests would go to a service that has not started.
Async::Task<> OnBoardingEnvironmentController::PrepareResponses() {
    auto self = shared_from_this();
    Engine::Debug::Log("[Assistant] Prepare responses start");
    auto lifetime = _lifetime.Token();
    // Named first: GCC 12 destroys a lambda converted in a co_await argument twice.
    std::function<bool()> bootstrapped = [self] { return self->assistantService->IsBootstrapped(); };
    co_await Async::WaitUntil(bootstrapped, Async::PlayerLoopTiming::Update, lifetime);
    _responseTasks = assistantService->SetOnBoardingResponsesBulk({{GreetOnBoardingStep::Greet, false},
                                                                   {GreetOnBoardingStep::Explanation, false},
                                                                   {GreetOnBoardingStep::ForParent, false},
                                                                   {GreetOnBoardingStep::ForChild, true}});
    _responseConfigs.clear();
    // This list differs from the request above: Greet and ForChild are requested but get no config
    // here, while the appearance steps have a config and no request.
    for (auto step : {GreetOnBoardingStep::Explanation, GreetOnBoardingStep::ForParent,
                      GreetOnBoardingStep::AppearanceGreet, GreetOnBoardingStep::StuckInGumOhNo,
                      GreetOnBoardingStep::StuckInGumImStuck, GreetOnBoardingStep::StuckInGumTapToBubble,
                      GreetOnBoardingStep::AfterGettingUp, GreetOnBoardingStep::GreetAfterAppearance})
        AddResponseConfigToMap(step);
    Engine::Debug::Log("[Assistant] Prepare responses end");
    // Set last, so whoever sees it true finds both the tasks and the configs filled.
    _isRequestsSend = true;
}

// Drops the tasks but keeps the configs, which PrepareResponses clears itself.
void OnBoardingEnvironmentController::ClearResponses() {
    _isRequestsSend = false;
    _responseTasks.clear();
}

// Without a config set the step still gets an entry, holding null, so a reader must test the value
// and not just the key.
void OnBoardingEnvironmentController::AddResponseConfigToMap(GreetOnBoardingStep step) {
    _responseConfigs[step] = configsSet ? configsSet->GetConfig(step) : nullptr;
}

void OnBoardingEnvironmentController::HandleSquishingEnd() {
    // GumTapsCountDown polls this count, so nothing needs to be signalled here.
    ++bubbleTapsCount;
}

Engine::Ref<Engine::Transform> OnBoardingEnvironmentController::PetTransform() const {
    if (!moobleView) return {};
    return Engine::Ref<Engine::Transform>(moobleView->Transform());
}

// Moves the pet out of view and switches the gum on. Does nothing when there is no pet.
void OnBoardingEnvironmentController::HidePetForShow() {
    auto pet = PetTransform();
    if (!pet) return;
    // Saved only once per show, since a second call would otherwise store the hidden position as
    // the origin.
    if (!_petOrigin) _petOrigin = pet->Position();
    pet->SetPosition(kHiddenPetPosition);
    if (bubbleGumInstance) bubbleGumInstance->GameObject().SetActive(true);
}

void OnBoardingEnvironmentController::MarkShowFinished() {
    _petOrigin.reset();
}

// Takes back a show that did not finish. The saved position marks such a show, so this does
// nothing after MarkShowFinished or when the pet was not hidden.
void OnBoardingEnvironmentController::RestorePet() {
    if (!_petOrigin) return;
    auto pet = PetTransform();
    if (pet) {
        // A tween still running would move the pet away again after the position is set.
        Tween::Kill(pet);
        pet->SetPosition(*_petOrigin);
    }
    _petOrigin.reset();
    if (bubbleGumInstance) bubbleGumInstance->GameObject().SetActive(false);
    if (tutorialPointer) tutorialPointer->Hide();
}

// Negative times become zero. PlayAudioClip can produce one: a clip of 300 ms with an offset of
// 340 gives -40.
Async::Task<> OnBoardingEnvironmentController::Wait(int ms) {
    return Async::Delay(std::chrono::milliseconds(std::max(ms, 0)), false, Async::PlayerLoopTiming::Update,
                        _lifetime.Token());
}

// Plays the same trigger on the pet and the gum, and completes when both have ended.
Async::Task<> OnBoardingEnvironmentController::PlayOnBoardingAppearanceAnimation(
    AnimationTriggerName triggerName, bool loop) {
    auto self = shared_from_this();
    // Both animations are started before either is awaited, so they run side by side.
    auto pet = reactionsView->PlayAnimation(triggerName, loop);
    // After the burst there is no gum left to animate.
    auto gum =
        bubbleGumInstance && bubbleGumInstance->animator && bubbleGumInstance->GameObject().ActiveSelf()
            ? bubbleGumInstance->PlayAnimation(triggerName, loop)
            : Async::CompletedTask();
    co_await Async::WhenAll(pet, gum);
}

// Moves the pet up to height 0 while the jump animation plays beside it.
Async::Task<> OnBoardingEnvironmentController::MoobleJumpOut() {
    auto self = shared_from_this();
    TrackGreetingsStepStartEvent("Appearance");
    PlayOnBoardingAppearanceAnimation(AnimationTriggerName::Greet_JumpingOut, false).Forget();
    // Awaited so that the landing sound comes when the pet arrives. Without a pet the sound plays
    // at once.
    if (auto pet = PetTransform())
        co_await Tween::AwaitCompletion(Tween::DOMoveY(pet, 0, 0.25f), _lifetime.Token());
    PlayAudioEffect(AppearanceAudioType::Landing, effectsAudioSource, std::nullopt).Forget();
    co_await Wait(1000);
    TrackGreetingsStepEndEvent("Appearance", "empty");
}

// The sounds and the animation run beside each other, and the fixed wait of three seconds decides
// when the pet counts as trapped.
Async::Task<> OnBoardingEnvironmentController::BlowUpGum() {
    auto self = shared_from_this();
    TrackGreetingsStepStartEvent("Blow gum");
    // Not awaited: the three sounds follow one another on one source while the step goes on.
    PlayAudioEffectsInRow({{AppearanceAudioType::Chewing, 390, 0, 1.7f},
                           {AppearanceAudioType::InflateGum, 300, 340, 1},
                           {AppearanceAudioType::BlowUpGum, 0, 0, 1}},
                          effectsAudioSource)
        .Forget();
    PlayOnBoardingAppearanceAnimation(AnimationTriggerName::Greet_BlowingGum, false).Forget();
    co_await Wait(3000);
    PlayOnBoardingAppearanceAnimation(AnimationTriggerName::Greet_Trapped, true).Forget();
    TrackGreetingsStepEndEvent("Blow gum", "empty");
    // When the banner stays, the pet and the gum both sink by 0.25 to remain together.
    // GumTapsCountDown lifts the pet back under the same condition.
    if (!_hideBannerOnOnBoardingGreeting)
        if (auto pet = PetTransform()) Tween::DOMoveY(pet, -0.25f, 1);
    // These tweens are not awaited, so the method returns while the gum is still growing; the
    // caller has to leave a second for it.
    if (bubbleGumInstance) {
        Engine::Ref<Engine::Transform> gum(bubbleGumInstance->Transform());
        Tween::DOScale(gum, 1.6f, 1);
        Tween::DOLocalMoveY(gum, _hideBannerOnOnBoardingGreeting ? 0.0f : -0.25f, 1);
        Tween::DOLocalMoveZ(gum, 0.5f, 0.5f);
    }
}

Async::Task<> OnBoardingEnvironmentController::ShowTapPointer(int delayMs) {
    auto self = shared_from_this();
    co_await Wait(delayMs);
    if (tutorialPointer && bubbleTapTarget)
        tutorialPointer->Show(Engine::Ref<Engine::Transform>(bubbleTapTarget), false, false, 0);
    // Enabled after the delay and even without a pointer, as otherwise no squish could be counted.
    if (bubbleGumInstance && bubbleGumInstance->Collider()) bubbleGumInstance->Collider()->SetEnabled(true);
}

// Waits for the taps, then replaces the trapped gum with the one on the floor. With a target of 3,
// counts 0 to 2 keep it waiting and 3 bursts the bubble.
Async::Task<> OnBoardingEnvironmentController::GumTapsCountDown() {
    auto self = shared_from_this();
    // Named first for the same compiler reason as the condition in PrepareResponses.
    std::function<bool()> tapping = [self] { return self->bubbleTapsCount < self->targetBubbleTapsCount; };
    co_await Async::WaitWhile(tapping, Async::PlayerLoopTiming::Update, _lifetime.Token());
    PlayAudioEffect(AppearanceAudioType::BubblePop, bubblePopAudioSource, std::nullopt).Forget();
    // The pop gets a short lead before the gum vanishes.
    co_await Wait(150);
    if (bubbleGumInstance) {
        // Detached before the gum is destroyed, so a squish that ends late no longer adds to the
        // count.
        bubbleGumInstance->OnSquishingEnd = nullptr;
        bubbleGumInstance->GameObject().SetActive(false);
        Engine::Destroy(bubbleGumInstance->GameObject());
    }
    if (bubbleGumOnFloor) bubbleGumOnFloor->SetActive(true);
    if (auto burst = SpawnVfx(bubbleVfx, bubbleContainer.Get())) DestroyVfx(burst, 350, false).Forget();
    if (!_hideBannerOnOnBoardingGreeting)
        if (auto pet = PetTransform()) Tween::DOMoveY(pet, 0, 0.25f);
    // From here on PlayOnBoardingAppearanceAnimation finds no gum and animates the pet alone.
    bubbleGumInstance = {};
    if (tutorialPointer) tutorialPointer->Hide();
}

// Times the sounds and effects by fixed waits from the start of the fall: the impact at 250 ms,
// the stun at 450 ms, and standing up two seconds later.
Async::Task<> OnBoardingEnvironmentController::FallAndStandUp() {
    auto self = shared_from_this();
    PlayOnBoardingAppearanceAnimation(AnimationTriggerName::Greet_Falling, false).Forget();
    co_await Wait(250);
    // A null source makes SourceOr choose the shared effects source.
    PlayAudioEffect(AppearanceAudioType::Fall, nullptr, AudioEffectSetup{AppearanceAudioType::Fall, 50, 0, 1})
        .Forget();
    // Gives null when the view, the key point or its transform is missing; the effect is then
    // created without a parent.
    auto anchor = [this](Game::Mooble::View::VfxKeyPointType type) -> Engine::Transform* {
        if (!moobleView) return nullptr;
        auto point = moobleView->GetVfxKeyPoint(type);
        return point && point->Point() ? point->Point().Get() : nullptr;
    };
    if (auto fall = SpawnVfx(fallBottomVfx, anchor(Game::Mooble::View::VfxKeyPointType::Bottom)))
        DestroyVfx(fall, 350, false).Forget();
    co_await Wait(200);
    PlayAudioEffect(AppearanceAudioType::Stunned, nullptr,
                    AudioEffectSetup{AppearanceAudioType::Stunned, 50, 0, 1})
        .Forget();
    PlayOnBoardingAppearanceAnimation(AnimationTriggerName::Greet_Stunned, false).Forget();
    // Kept, unlike the fall effect, because it lasts until the pet stands up.
    auto stunned = SpawnVfx(stunnedHeadVfx, anchor(Game::Mooble::View::VfxKeyPointType::TopHead));
    co_await Wait(2000);
    // Stops the sound on the default source, the same one it was started on above.
    StopEffect(AppearanceAudioType::Stunned);
    if (stunned) DestroyVfx(stunned, 100, true).Forget();
    // The one animation awaited here, so the thanks begin only when the pet is on its feet.
    co_await PlayOnBoardingAppearanceAnimation(AnimationTriggerName::Greet_StandUp, false);
}

// The result is empty without a template or a living container, so callers test it before use.
Engine::Ref<Engine::GameObject> OnBoardingEnvironmentController::SpawnVfx(
    const std::shared_ptr<Engine::Template>& vfx, Engine::Transform* parent) {
    auto owner = container.lock();
    if (!vfx || !owner) return {};
    return Engine::Instantiate(*vfx, parent, Di::InjectFrom(owner));
}

// Removes an effect after a delay. An animated one first shrinks to nothing over one second.
Async::Task<> OnBoardingEnvironmentController::DestroyVfx(Engine::Ref<Engine::GameObject> vfx, int delayMs,
                                                          bool animated) {
    auto self = shared_from_this();
    co_await Wait(delayMs);
    // The effect may have gone with its parent during the wait. It is tested again below, after
    // the tween, for the same reason.
    if (!vfx) co_return;
    if (animated)
        co_await Tween::AwaitCompletion(
            Tween::DOScale(Engine::Ref<Engine::Transform>(vfx->Transform()), 0.0f, 1), _lifetime.Token());
    if (vfx) Engine::Destroy(vfx);
}

std::shared_ptr<Engine::AudioSource> OnBoardingEnvironmentController::SourceOr(
    const std::shared_ptr<Engine::AudioSource>& override) const {
    return override ? override : effectsAudioSource;
}

// Plays the first sound listed for the type and completes when its time is up. A type without a
// sound completes at once, so a row of sounds simply moves on.
Async::Task<> OnBoardingEnvironmentController::PlayAudioEffect(
    AppearanceAudioType type, std::shared_ptr<Engine::AudioSource> audioSourceOverride,
    std::optional<AudioEffectSetup> setup) {
    auto self = shared_from_this();
    auto found = std::find_if(appearanceAudio.begin(), appearanceAudio.end(),
                              [type](const AppearanceAudio& audio) { return audio.type == type; });
    if (found == appearanceAudio.end()) co_return;
    // Recorded before any delay in PlayAudioClip, so StopEffect compares with the sound requested
    // last, even if it is not yet heard.
    currentAudioType = type;
    co_await PlayAudioClip(*found, std::move(audioSourceOverride), setup);
}

Async::Task<> OnBoardingEnvironmentController::PlayAudioClip(
    AppearanceAudio audio, std::shared_ptr<Engine::AudioSource> audioSourceOverride,
    std::optional<AudioEffectSetup> setup) {
    auto self = shared_from_this();
    auto source = SourceOr(audioSourceOverride);
    // A delay below 1 skips the wait, so the sound starts without giving up a frame.
    if (setup && setup->delay >= 1) co_await Wait(setup->delay);
    if (!source || !audio.audioClip) co_return;
    source->SetPitch(setup ? setup->pitch : 1.0f);
    source->SetClip(audio.audioClip);
    source->Play();
    source->SetVolume(audio.volume);
    const int offset = setup ? setup->durationNegativeOffset : 0;
    // Length is in seconds. A clip of 2 s with an offset of 340 gives 2000 - 340 = 1660 ms, so the
    // caller goes on before the clip has ended.
    co_await Wait(static_cast<int>(audio.audioClip->Length() * 1000 - static_cast<float>(offset)));
}

Async::Task<> OnBoardingEnvironmentController::PlayAudioEffectsInRow(
    std::vector<AudioEffectSetup> audioSetups, std::shared_ptr<Engine::AudioSource> audioSourceOverride) {
    auto self = shared_from_this();
    // Each sound is awaited before the next. A positive offset ends that wait early, so the next
    // sound takes over the source before the tail of the last one is done.
    for (const auto& setup : audioSetups) co_await PlayAudioEffect(setup.type, audioSourceOverride, setup);
}

void OnBoardingEnvironmentController::StopEffect(AppearanceAudioType type,
                                                 std::shared_ptr<Engine::AudioSource> audioSourceOverride) {
    // If another sound has been requested since, the source is no longer this effect's to stop.
    if (currentAudioType != type) return;
    auto source = SourceOr(audioSourceOverride);
    if (!source) return;
    // The silence does not last: PlayAudioClip sets the volume anew for each clip.
    source->SetVolume(0);
    source->Stop();
}

// Start and end events are matched by stage_name, so a step must pass the same name to both.
void OnBoardingEnvironmentController::TrackGreetingsStepStartEvent(const std::string& stepName) {
    analyticsService->TrackEvent("greetings_step", "started",
                                 Services::Analytics::MakeParameters({{"stage_name", stepName}}));
}

void OnBoardingEnvironmentController::TrackGreetingsStepEndEvent(const std::string& stepName,
                                                                 const std::string& selectedOption) {
    analyticsService->TrackEvent(
        "greetings_step", "completed",
        Services::Analytics::MakeParameters({{"stage_name", stepName}, {"selected_option", selectedOption}}));
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
