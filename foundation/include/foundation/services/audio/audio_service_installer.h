#pragma once
#include <memory>

#include "di/container.h"
#include "di/installer.h"
#include "engine/audio/mixer.h"

namespace Services::Audio {

// Binds AudioService to its interfaces and itself, one instance made on first use, over the bound
// master mixer; when none is bound, over a new MasterMixer().
class AudioServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;

    // The app's master mixer: groups "Music" and "SFX" under "Master", their volumes exposed as
    // "musicVol" and "sfxVol".
    static std::shared_ptr<Engine::Audio::AudioMixer> MasterMixer();
};

}  // namespace Services::Audio
