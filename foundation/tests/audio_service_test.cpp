/*
 * Checks through a container that levels from 0 to 1 reach the mixer as decibels and that music
 * and effects stay apart. One test takes the mixer that comes with the installer; the other binds
 * its own, which lacks a parameter. Results are read from the mixer, not from the service.
 */
#include <gmock/gmock.h>

#include <limits>
#include <memory>

#include "di/container.h"
#include "engine/audio/mixer.h"
#include "engine/log.h"
#include "foundation/services/audio/audio_service.h"
#include "foundation/services/audio/audio_service_installer.h"

using namespace Services::Audio;
using Engine::Audio::AudioMixer;

namespace {

float Read(const AudioMixer& mixer, const char* parameter) {
    // Starts far outside the range of volumes, so a parameter that was not written cannot pass for
    // a level.
    float value = 1234.0f;
    EXPECT_TRUE(mixer.GetFloat(parameter, value)) << parameter;
    return value;
}

struct LevelCase {
    float level;
    float decibels;
};

TEST(AudioService, LevelsMapOntoTheMixerVolumesAndStayIndependent) {
    auto container = Di::Container::Create();
    container->Install<AudioServiceInstaller>();
    container->Initialize();
    auto service = container->Resolve<IAudioService>();
    auto mixer = container->Resolve<AudioMixer>();
    EXPECT_EQ(container->Resolve<AudioService>().get(), service.get());

    // The level is clamped to 0..1 and mapped linearly onto -80..0 dB: 0.25 gives -80 + 0.25 * 80
    // = -60, and 2 counts as 1. NaN compares false with every bound, so it needs its own way to
    // silence.
    const LevelCase cases[] = {{1.0f, 0.0f},
                               {0.0f, -80.0f},
                               {0.5f, -40.0f},
                               {0.25f, -60.0f},
                               {2.0f, 0.0f},
                               {-1.0f, -80.0f},
                               {std::numeric_limits<float>::quiet_NaN(), -80.0f}};
    for (const auto& c : cases) {
        service->SetMusicLevel(c.level);
        EXPECT_FLOAT_EQ(Read(*mixer, "musicVol"), c.decibels) << c.level;
        EXPECT_FLOAT_EQ(Read(*mixer, "sfxVol"), 0.0f) << "music changed the effects at " << c.level;
    }
    service->SetSFXLevel(0.0f);
    EXPECT_FLOAT_EQ(Read(*mixer, "sfxVol"), -80.0f);
    service->SetMusicLevel(1.0f);
    EXPECT_FLOAT_EQ(Read(*mixer, "sfxVol"), -80.0f);
    EXPECT_FLOAT_EQ(Read(*mixer, "musicVol"), 0.0f);
    EXPECT_EQ(mixer->FindGroup("SFX")->Volume(), -80.0f);
}

TEST(AudioService, UsesTheBoundMixerAndWarnsOfAParameterItLacks) {
    auto mixer = std::make_shared<AudioMixer>("Authored");
    mixer->ExposeVolume("musicVol", mixer->AddGroup("Music"));
    auto container = Di::Container::Create();
    // Bound before the service is resolved, so the service works on this mixer.
    container->BindInstance(mixer);
    container->Install<AudioServiceInstaller>();
    auto service = container->Resolve<IAudioService>();

    // Capturing starts after the setup, and exactly one warning is expected, so the music call
    // must log none.
    Engine::LogCapture log;
    service->SetMusicLevel(0.0f);
    EXPECT_EQ(mixer->FindGroup("Music")->Volume(), -80.0f);
    EXPECT_NO_THROW(service->SetSFXLevel(1.0f));
    EXPECT_THAT(log.Messages(Engine::LogType::Warning),
                testing::ElementsAre("Mixer \"Authored\" does not expose \"sfxVol\""));
}

}  // namespace
