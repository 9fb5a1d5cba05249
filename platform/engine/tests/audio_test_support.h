#pragma once
// A loop on a virtual clock with an audio engine on the null device, clips of known samples, and
// the choice of SDL's audio driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_source.h"
#include "objects_test_support.h"

namespace AudioTest {

// SDL reads the driver's name from the environment when its audio starts.
class ScopedAudioDriver {
  public:
    explicit ScopedAudioDriver(const char* name) { ::setenv("SDL_AUDIODRIVER", name, 1); }
    ~ScopedAudioDriver() { ::unsetenv("SDL_AUDIODRIVER"); }
    ScopedAudioDriver(const ScopedAudioDriver&) = delete;
    ScopedAudioDriver& operator=(const ScopedAudioDriver&) = delete;
};

class AudioLoopTest : public ObjectsTest::LoopTest {
  protected:
    static constexpr int kRate = 48000;

    AudioLoopTest() { Frame(); }  // the first frame has no delta

    Engine::Ref<Engine::AudioSource> MakeSource(std::shared_ptr<Engine::AudioClip> clip,
                                                const std::string& name = "source") {
        auto object = Make(name);
        object->SetActive(false);
        auto source = object->AddComponent<Engine::AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(std::move(clip));
        object->SetActive(true);
        return source;
    }

    // Every sample `value`.
    static std::shared_ptr<Engine::AudioClip> Constant(float value, float seconds, int rate = kRate,
                                                       int channels = 1) {
        const int frames = static_cast<int>(seconds * static_cast<float>(rate) + 0.5f);
        auto clip = Engine::AudioClip::Create("constant", frames, channels, rate, false);
        std::vector<float> samples(static_cast<std::size_t>(frames) * channels, value);
        clip->SetData(samples, 0);
        return clip;
    }

    // The last frame the device received, per channel.
    std::vector<float> LastOutputFrame() const {
        auto recent = device->RecentOutput();
        const auto channels = static_cast<std::size_t>(device->Channels());
        return std::vector<float>(recent.end() - static_cast<std::ptrdiff_t>(channels), recent.end());
    }

    Engine::Audio::NullAudioDevice* device = new Engine::Audio::NullAudioDevice(kRate, 2);
    Engine::Audio::AudioEngine engine{loop, std::unique_ptr<Engine::Audio::IAudioOutputDevice>(device)};
};

}  // namespace AudioTest
