#pragma once
// Puts the room's ambience in the pet scene: one audio source made from its template under the
// audio container, the clip list, and the controller, created at once.
#include <vector>

#include "di/installer.h"
#include "engine/objects/component.h"
#include "engine/objects/instantiate.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"
#include "pet/ambient/ambient_audio.h"

namespace Game::Sounds::Ambient {

class AmbientSoundControllerInstaller : public Engine::Behaviour, public Di::Installer {
  public:
    // `ambientAudioSource` builds an object that carries an AudioSource.
    AmbientSoundControllerInstaller(Engine::Ref<Engine::Transform> audioContainer,
                                    Engine::Template ambientAudioSource, std::vector<AmbientAudio> audioClips)
        : audioContainer(std::move(audioContainer)),
          ambientAudioSource(std::move(ambientAudioSource)),
          audioClips(std::move(audioClips)) {}

    void InstallBindings(Di::Container& container) override;

  private:
    Engine::Ref<Engine::Transform> audioContainer;
    Engine::Template ambientAudioSource;
    std::vector<AmbientAudio> audioClips;
};

}  // namespace Game::Sounds::Ambient
