/*
 * Registers AudioService and, unless the container already has a mixer, builds one whose Music and
 * SFX groups expose their volumes.
 */
#include "foundation/services/audio/audio_service_installer.h"

#include <string>

#include "foundation/services/audio/audio_service.h"

namespace Services::Audio {

void AudioServiceInstaller::InstallBindings(Di::Container& container) {
    if (!container.HasBinding<Engine::Audio::AudioMixer>())
        container.Bind<Engine::Audio::AudioMixer>().FromMethod([] { return MasterMixer(); }).AsSingle();
    container.BindInterfacesAndSelfTo<AudioService>().AsSingle();
}

std::shared_ptr<Engine::Audio::AudioMixer> AudioServiceInstaller::MasterMixer() {
    auto mixer = std::make_shared<Engine::Audio::AudioMixer>("MasterMixer");
    // The exposed names must be the constants AudioService passes to SetFloat, otherwise setting a
    // level just logs a warning.
    mixer->ExposeVolume(std::string(AudioService::kMusicVolMixerParam), mixer->AddGroup("Music"));
    mixer->ExposeVolume(std::string(AudioService::kSFXVolMixerParam), mixer->AddGroup("SFX"));
    return mixer;
}

}  // namespace Services::Audio
