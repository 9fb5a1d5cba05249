/*
 * Mixes the enabled sources into an output device, driven by the player loop. The system added in
 * the constructor asks the device how many frames it wants, and Mix produces them in chunks: clear
 * the bus, add the sources, clamp, write. The newest living engine is the current one and alone
 * mixes sources; the others write silence.
 */
#include "engine/audio/audio_engine.h"

#include <algorithm>

#include "audio/active_sources.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/log.h"

namespace Engine::Audio {

namespace {
AudioEngine* current = nullptr;
// Engines alive, oldest first: the newest is current, also when they go out of order.
std::vector<AudioEngine*>& Engines() {
    static std::vector<AudioEngine*> engines;
    return engines;
}
}  // namespace

AudioEngine::AudioEngine(PlayerLoop& loop, std::unique_ptr<IAudioOutputDevice> device)
    : _loop(loop), _device(std::move(device)) {
    // Tests the member, since the parameter has already been moved from.
    if (!_device) throw System::ArgumentNullException("An audio engine needs an output device");
    _bus.resize(static_cast<std::size_t>(kChunkFrames) * _device->Channels());
    _system = loop.AddSystem(LoopPhase::Input, kMixOrder,
                             [this] { Mix(_device->FramesWanted(_loop.State().unscaledTime)); });
    Engines().push_back(this);
    current = this;
}

AudioEngine::~AudioEngine() {
    // The system's callback holds `this`, so it must leave the loop before the engine goes.
    _loop.RemoveSystem(_system);
    auto& engines = Engines();
    // With engines A and B, destroying A leaves B current, while destroying B makes A current
    // again.
    engines.erase(std::find(engines.begin(), engines.end(), this));
    current = engines.empty() ? nullptr : engines.back();
}

AudioEngine* AudioEngine::Current() noexcept {
    return current;
}

void AudioEngine::Mix(int frames) {
    while (frames > 0) {
        const int chunk = std::min(frames, kChunkFrames);
        MixChunk(chunk);
        frames -= chunk;
    }
}

void AudioEngine::MixChunk(int frames) {
    const int channels = _device->Channels();
    const std::size_t samples = static_cast<std::size_t>(frames) * channels;
    // When paused or not current, this silence is still written, so the device gets the frames it
    // asked for.
    std::fill_n(_bus.begin(), samples, 0.0f);
    // Sources advance once a frame: only the current engine mixes them; another one is silent.
    if (current == this && !AudioListener::Pause()) {
        const float master = AudioListener::Volume();
        const int rate = _device->SampleRate();
        ActiveSources::ForEach([&](AudioSource& source) {
            const AudioMixerGroup* group = source.OutputAudioMixerGroup();
            const float gain =
                group ? master * AudioMixer::DecibelsToLinear(group->Mixer().PathVolume(*group)) : master;
            // A clip reader that throws silences its source, not the frame.
            try {
                // The source adds to the bus only as its last step, so a reader that throws leaves
                // the bus as it was.
                source.Mix(_bus.data(), frames, channels, rate, gain);
            } catch (const std::exception& e) {
                Debug::LogException(e);
                source.Stop();
            }
        });
        // Sources simply add up: two samples of 0.8 give 1.6, which is cut to 1.
        for (std::size_t i = 0; i < samples; ++i) _bus[i] = std::clamp(_bus[i], -1.0f, 1.0f);
    }
    _device->Write(std::span<const float>(_bus.data(), samples));
}

std::unique_ptr<IAudioOutputDevice> OpenAudioOutputOrNull() {
    try {
        return OpenSdlAudioDevice();
    } catch (const AudioUnavailableException& e) {
        Debug::LogWarning(std::string("[Audio] No sound: ") + e.what());
        return std::make_unique<NullAudioDevice>();
    }
}

}  // namespace Engine::Audio
