#pragma once
// The room's ambience: an endless sequence of clips on one audio source, starting with the first
// clip of the list and then a random other one each time (the same clip never twice in a row,
// unless the list holds only one, which then loops). It falls silent while a screen that mutes it
// is on top of the root stack or is the pet scene's main screen (the chat), and while an
// advertisement shows; a shown advertisement starts the sequence over from the first clip, one
// that fails to show lets the sequence go on where it paused.
//
// A clip counts as finished one second before its end, so that the next one fades in under its
// tail; a clip shorter than two seconds plays to its end. While paused, the sequence waits on the
// paused clip. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "async/cancellation.h"
#include "async/task.h"
#include "di/injection.h"
#include "di/signal_bus.h"
#include "engine/audio/audio_source.h"
#include "engine/disposable.h"
#include "engine/objects/ref.h"
#include "pet/ambient/ambient_audio.h"
#include "pet/ambient/i_ambient_sound_controller.h"
#include "tween/tween_base.h"
#include "ui/navigation/navigation_events.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/stack_navigator.h"
#include "ui/shell/main_active_screen_changed.h"

namespace Game::Sounds::Ambient {

class AmbientSoundController final : public IAmbientSoundController,
                                     public Di::IInitializable,
                                     public System::IDisposable,
                                     public std::enable_shared_from_this<AmbientSoundController> {
  public:
    static constexpr char AMBIENT_AUDIO_SOURCE[] = "AMBIENT_AUDIO_SOURCE_ID";
    static constexpr char AMBIENT_AUDIO_CLIPS[] = "AMBIENT_AUDIO_CLIPS_ID";
    // Clips shorter than this play to their end instead of handing over a second early.
    static constexpr float kShortClipLength = 2.0f;

    using Interfaces = Di::Interfaces<IAmbientSoundController>;
    using Inject =
        Di::Args<Di::Id<Engine::AudioSource, AMBIENT_AUDIO_SOURCE>,
                 Di::Id<std::vector<AmbientAudio>, AMBIENT_AUDIO_CLIPS>,
                 Di::Id<Zorbin::Navigation::StackNavigator, UI::NavigatorsIds::RootScreens>, Di::SignalBus>;

    AmbientSoundController(std::shared_ptr<Engine::AudioSource> ambientAudioSource,
                           std::shared_ptr<std::vector<AmbientAudio>> audioClips,
                           std::shared_ptr<Zorbin::Navigation::StackNavigator> rootNavigator,
                           std::shared_ptr<Di::SignalBus> signalBus);

    void PlayAmbient(float fadeDuration) override;
    Async::Task<> PauseAmbient(float fadeDuration) override;
    Async::Task<> DisableAmbient(float fadeDuration) override;

    // Listens to both navigators and the advertisement signals, then starts the sequence.
    void Initialize() override;
    void Dispose() override;

    // The current clip still has time to run (a paused clip always has).
    bool IsPlaying() const;
    const AmbientAudio& CurrentAudio() const noexcept { return currentAudio; }

  private:
    // Runs until the ambience is disabled or a newer sequence starts; the screen rule is applied
    // once the first clip is on the source when `applyScreenRule` is set.
    Async::Task<> StartAmbientLoop(float fadeDuration, bool applyScreenRule);
    Async::Task<> RestartAfterAd();
    Async::Task<> FadeOut(float fadeDuration, bool stopAtEnd);
    void StopFade();
    void PickNextAudio();
    void UpdateSoundStatusByActiveScreen();

    void OnRootScreenChanged(Zorbin::Navigation::NavigationEvent<Zorbin::Navigation::StackScreen> event);
    void OnMainScreenChanged(const UI::Shell::OnMainActiveScreenChanged& signal);
    void OnAdShow();
    void OnAdShown();
    void OnAdShowFailed();

    Engine::Ref<Engine::AudioSource> ambientAudioSource;
    std::vector<AmbientAudio> audioClips;
    std::shared_ptr<Zorbin::Navigation::StackNavigator> rootNavigator;
    std::shared_ptr<Di::SignalBus> signalBus;

    AmbientAudio currentAudio;
    std::size_t currentIndex = 0;
    bool isEnabled = false;
    bool isPaused = false;
    Engine::Ref<Zorbin::Navigation::StackScreen> mainScreen;
    Engine::Ref<Zorbin::Navigation::StackScreen> rootScreen;
    Tween::TweenPtr audioFadeTween;
    // Counts the sequences started; an older one ends at its next check.
    std::uint64_t sequence = 0;
    Async::CancellationTokenSource disposed;
};

}  // namespace Game::Sounds::Ambient
