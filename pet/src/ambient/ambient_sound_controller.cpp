/*
 * Plays the ambience as a running sequence of clips, faded in and out, and silences it for muting
 * screens and ads. StartAmbientLoop drives the sequence: it sets a clip, waits until IsPlaying
 * reports it over, picks another and repeats. Screen and ad events act on the same audio source
 * through PlayAmbient and PauseAmbient, while isPaused tells the waiting loop that the clip is
 * held, not finished. A new start raises the sequence number, which makes an older loop leave at
 * its next check. Initialize hooks up the events and starts the first loop; Dispose undoes both.
 */
#include "pet/ambient/ambient_sound_controller.h"

#include <exception>

#include "ads_analytics/ads/ads_signals.h"
#include "async/waits.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/random.h"
#include "pet/ambient/ambience_muting_screen.h"
#include "tween/await.h"
#include "tween/tween.h"

namespace Game::Sounds::Ambient {

namespace {
using Services::Ads::Signals::InterstitialShowFailedSignal;
using Services::Ads::Signals::InterstitialShownSignal;
using Services::Ads::Signals::InterstitialShowSignal;
using Services::Ads::Signals::RewardedShowFailedSignal;
using Services::Ads::Signals::RewardedShownSignal;
using Services::Ads::Signals::RewardedShowSignal;
using Zorbin::Navigation::NavigationEvent;
using Zorbin::Navigation::StackScreen;

// An unset or destroyed screen locks to null, the cast then gives null too, and so it does not
// mute.
bool MutesAmbience(const Engine::Ref<StackScreen>& screen) {
    auto alive = screen.Lock();
    return dynamic_cast<const AmbienceMutingScreen*>(alive.get()) != nullptr;
}
}  // namespace

AmbientSoundController::AmbientSoundController(
    std::shared_ptr<Engine::AudioSource> ambientAudioSource,
    std::shared_ptr<std::vector<AmbientAudio>> audioClips,
    std::shared_ptr<Zorbin::Navigation::StackNavigator> rootNavigator,
    std::shared_ptr<Di::SignalBus> signalBus)
    : ambientAudioSource(ambientAudioSource.get()),
      audioClips(audioClips ? *audioClips : std::vector<AmbientAudio>{}),
      rootNavigator(std::move(rootNavigator)),
      signalBus(std::move(signalBus)) {
    if (!ambientAudioSource) throw System::ArgumentNullException("The ambience needs its audio source");
    // The constructor's parameters for these two have been moved from, so the members are tested;
    // the bare ambientAudioSource above is still the parameter.
    if (!this->rootNavigator) throw System::ArgumentNullException("The ambience needs the root navigator");
    if (!this->signalBus) throw System::ArgumentNullException("The ambience needs the signal bus");
}

bool AmbientSoundController::IsPlaying() const {
    auto source = ambientAudioSource.Lock();
    if (!source || !source->Clip()) return false;
    // A clip that ran to its end is stopped (and back at 0); a paused one waits for a play.
    if (!source->IsPlaying() && !isPaused) return false;
    const float length = source->Clip()->Length();
    // A clip that is not short counts as over one second early, so a 90-second one ends at 89 and
    // the loop can move on before it runs out.
    const float end = length < kShortClipLength ? length : length - 1.0f;
    return source->Time() < end;
}

void AmbientSoundController::PlayAmbient(float fadeDuration) {
    auto source = ambientAudioSource.Lock();
    if (!source) return;
    // A clip already sounding is left alone, so repeated screen events do not restart its fade
    // from silence.
    if (IsPlaying() && !isPaused) return;
    StopFade();
    source->SetVolume(0.0f);
    // The target is the volume of currentAudio, which the loop must have chosen before this call.
    audioFadeTween = Tween::To(ambientAudioSource, &Engine::AudioSource::Volume,
                               &Engine::AudioSource::SetVolume, currentAudio.volume, fadeDuration);
    // The old value of isPaused is needed here, which is why it is cleared last.
    if (isPaused) source->UnPause();
    // Stopped (a new clip, or a pause that found the clip ended): from the beginning.
    if (!source->IsPlaying()) source->Play();
    isPaused = false;
}

Async::Task<> AmbientSoundController::PauseAmbient(float fadeDuration) {
    // Set at once and not when the fade ends: from here on IsPlaying accepts a source that has
    // stopped sounding, and the loop keeps waiting on this clip.
    isPaused = true;
    return FadeOut(fadeDuration, false);
}

Async::Task<> AmbientSoundController::DisableAmbient(float fadeDuration) {
    // The loop tests this flag after its wait on the clip, so clearing it does not interrupt that
    // wait by itself.
    isEnabled = false;
    return FadeOut(fadeDuration, true);
}

Async::Task<> AmbientSoundController::FadeOut(float fadeDuration, bool stopAtEnd) {
    StopFade();
    if (!ambientAudioSource.IsAlive()) return Async::CompletedTask();
    // The callback captures this copy of the reference and not the controller, so it can run after
    // the controller is gone and still notice a destroyed source.
    auto source = ambientAudioSource;
    audioFadeTween =
        Tween::To(source, &Engine::AudioSource::Volume, &Engine::AudioSource::SetVolume, 0.0f, fadeDuration)
            ->OnComplete([source, stopAtEnd] {
                auto alive = source.Lock();
                if (!alive) return;
                if (stopAtEnd)
                    alive->Stop();
                else
                    alive->Pause();
            });
    return Tween::AwaitCompletion(audioFadeTween);
}

void AmbientSoundController::StopFade() {
    // The old tween has to go before another is made, or two of them would write the volume at the
    // same time.
    if (audioFadeTween) audioFadeTween->Kill();
    audioFadeTween.reset();
}

void AmbientSoundController::PickNextAudio() {
    if (audioClips.size() > 1) {
        // Uniform among the others: draw from one fewer and step over the current one.
        auto next =
            static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(audioClips.size()) - 1));
        // With three clips and index 1 current, the draw is 0 or 1: 0 stays 0 and 1 becomes 2.
        // With two clips the draw is 0, so they alternate; a single clip skips this and repeats.
        if (next >= currentIndex) ++next;
        currentIndex = next;
    }
    currentAudio = audioClips[currentIndex];
}

Async::Task<> AmbientSoundController::StartAmbientLoop(float fadeDuration, bool applyScreenRule) {
    // Callers may forget the task, so the coroutine holds its own share of the controller across
    // the waits.
    auto self = shared_from_this();
    if (audioClips.empty()) co_return;
    // Taken after the empty check, so a start without clips does not end a running sequence.
    const auto mine = ++sequence;
    auto token = disposed.Token();
    auto source = ambientAudioSource.Lock();
    if (!source) co_return;
    if (source->IsPlaying() && !isPaused) {
        co_await PauseAmbient(fadeDuration);
        // Another start may have come in during the fade; the newest one owns the source and the
        // flags.
        if (mine != sequence) co_return;
        // That pause was only the hand-over to the new sequence.
        isPaused = false;
    }
    isEnabled = true;
    currentIndex = 0;
    currentAudio = audioClips[0];
    while (isEnabled && mine == sequence) {
        source = ambientAudioSource.Lock();
        if (!source) co_return;
        source->SetClip(currentAudio.audioClip);
        // A pause asked for meanwhile holds the new clip until the next play.
        if (!isPaused) PlayAmbient(fadeDuration);
        if (applyScreenRule) {
            // The screen rule is applied once, after the first clip is in place, because it may
            // call PlayAmbient, which needs a clip to play.
            applyScreenRule = false;
            UpdateSoundStatusByActiveScreen();
        }
        // Ends when the clip is over or a newer sequence has begun; cancelling the token in
        // Dispose ends it with an exception instead.
        co_await Async::WaitWhile([this, mine] { return mine == sequence && IsPlaying(); },
                                  Async::PlayerLoopTiming::Update, token);
        if (mine != sequence) co_return;
        PickNextAudio();
    }
}

void AmbientSoundController::UpdateSoundStatusByActiveScreen() {
    // The chat keeps the room quiet under any root screen that leaves the pet's scene on show.
    if (MutesAmbience(rootScreen) || MutesAmbience(mainScreen))
        PauseAmbient(1.0f).Forget();
    else
        PlayAmbient(0.5f);
}

void AmbientSoundController::OnRootScreenChanged(NavigationEvent<StackScreen> event) {
    // Both screens are remembered because the rule needs the pair, while an event reports one of
    // them.
    rootScreen = event.screen;
    UpdateSoundStatusByActiveScreen();
}

void AmbientSoundController::OnMainScreenChanged(const UI::Shell::OnMainActiveScreenChanged& signal) {
    mainScreen = signal.activeScreen;
    UpdateSoundStatusByActiveScreen();
}

void AmbientSoundController::OnAdShow() {
    // The sequence waits on the paused clip: an ad that does not show leaves it to the screen rule
    // (or to the next play, should the failure go unannounced).
    PauseAmbient(1.0f).Forget();
}

void AmbientSoundController::OnAdShowFailed() {
    UpdateSoundStatusByActiveScreen();
}

void AmbientSoundController::OnAdShown() {
    // OnAdShow left isPaused set, so the restart skips its hand-over fade, puts in the first clip
    // and holds it; the screen rule then plays it or keeps it paused.
    RestartAfterAd().Forget();
}

Async::Task<> AmbientSoundController::RestartAfterAd() {
    auto self = shared_from_this();
    try {
        co_await StartAmbientLoop(0.5f, true);
    } catch (const Async::OperationCanceledException&) {
        // Cancellation is how Dispose ends the loop, so it passes on unlogged; other failures are
        // logged here because the caller forgets the task.
        throw;
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
}

void AmbientSoundController::Initialize() {
    rootNavigator->EventsProvider().AddOnActiveScreenChangeListener(
        Zorbin::Navigation::NavigationEventsProvider<StackScreen>::Listener(
            this, &AmbientSoundController::OnRootScreenChanged));
    signalBus->Subscribe<UI::Shell::OnMainActiveScreenChanged>(this,
                                                               &AmbientSoundController::OnMainScreenChanged);
    signalBus->Subscribe<InterstitialShowSignal>(this, &AmbientSoundController::OnAdShow);
    signalBus->Subscribe<RewardedShowSignal>(this, &AmbientSoundController::OnAdShow);
    signalBus->Subscribe<InterstitialShownSignal>(this, &AmbientSoundController::OnAdShown);
    signalBus->Subscribe<RewardedShownSignal>(this, &AmbientSoundController::OnAdShown);
    signalBus->Subscribe<InterstitialShowFailedSignal>(this, &AmbientSoundController::OnAdShowFailed);
    signalBus->Subscribe<RewardedShowFailedSignal>(this, &AmbientSoundController::OnAdShowFailed);
    // With false the first clip starts without consulting the stored screens; later screen events
    // apply the rule.
    StartAmbientLoop(0.5f, false).Forget();
}

void AmbientSoundController::Dispose() {
    rootNavigator->EventsProvider().RemoveOnActiveScreenChangeListener(
        Zorbin::Navigation::NavigationEventsProvider<StackScreen>::Listener(
            this, &AmbientSoundController::OnRootScreenChanged));
    signalBus->TryUnsubscribe<UI::Shell::OnMainActiveScreenChanged>(
        Engine::Delegate<void(const UI::Shell::OnMainActiveScreenChanged&)>(
            this, &AmbientSoundController::OnMainScreenChanged));
    // Each handler is tried against each ad signal, 18 attempts for the six subscriptions made,
    // which relies on TryUnsubscribe accepting pairs that were not subscribed.
    for (auto handler : {&AmbientSoundController::OnAdShow, &AmbientSoundController::OnAdShown,
                         &AmbientSoundController::OnAdShowFailed}) {
        Engine::Delegate<void()> delegate(this, handler);
        signalBus->TryUnsubscribe<InterstitialShowSignal>(delegate);
        signalBus->TryUnsubscribe<RewardedShowSignal>(delegate);
        signalBus->TryUnsubscribe<InterstitialShownSignal>(delegate);
        signalBus->TryUnsubscribe<RewardedShownSignal>(delegate);
        signalBus->TryUnsubscribe<InterstitialShowFailedSignal>(delegate);
        signalBus->TryUnsubscribe<RewardedShowFailedSignal>(delegate);
    }
    StopFade();
    // Last, so that the events are already detached when the waiting loop is released; the test
    // lets a second Dispose pass without cancelling again.
    if (!disposed.IsCancellationRequested()) disposed.Cancel();
}

}  // namespace Game::Sounds::Ambient
