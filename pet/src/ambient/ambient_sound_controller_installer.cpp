/*
 * Sets up the scene's ambience: it creates the audio source from a template, binds it and the clip
 * list under the ids that AmbientSoundController defines, makes sure the screen-change signal is
 * declared, and finally binds the controller that uses them.
 */
#include "pet/ambient/ambient_sound_controller_installer.h"

#include "di/container.h"
#include "di/scene_loader.h"
#include "di/signal_bus.h"
#include "engine/audio/audio_source.h"
#include "engine/exceptions.h"
#include "pet/ambient/ambient_sound_controller.h"
#include "ui/shell/main_active_screen_changed.h"

namespace Game::Sounds::Ambient {

void AmbientSoundControllerInstaller::InstallBindings(Di::Container& container) {
    auto parent = audioContainer.Lock();
    auto instance =
        Engine::Instantiate(ambientAudioSource, parent.get(), Di::InjectFrom(container.shared_from_this()));
    auto source = instance->GetComponent<Engine::AudioSource>();
    // Checked here so that a wrong template fails at installation and not at the first sound.
    if (!source)
        throw System::InvalidOperationException("The ambient audio source template has no AudioSource");
    container.Bind<Engine::AudioSource>()
        .WithId(AmbientSoundController::AMBIENT_AUDIO_SOURCE)
        .FromInstance(source.Lock());
    container.Bind<std::vector<AmbientAudio>>()
        .WithId(AmbientSoundController::AMBIENT_AUDIO_CLIPS)
        .FromValue(audioClips);
    // The scene's screen-change listener fires it; whoever installs first declares it.
    auto bus = container.Resolve<Di::SignalBus>();
    if (bus && !bus->IsSignalDeclared<UI::Shell::OnMainActiveScreenChanged>())
        container.DeclareSignal<UI::Shell::OnMainActiveScreenChanged>().OptionalSubscriber();
    // NonLazy has the controller created though nothing here asks for it; without that the
    // ambience would wait for someone to resolve it.
    container.BindInterfacesAndSelfTo<AmbientSoundController>().AsSingle().NonLazy();
}

}  // namespace Game::Sounds::Ambient
