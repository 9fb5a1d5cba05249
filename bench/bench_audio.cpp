// Speed of sound: mixing 16 playing sources for one 60 fps frame at 48 kHz stereo (the goal is at
// most 50 µs), and MP3 decoding against real time (the goal is at least 100 times).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_source.h"
#include "engine/objects/objects.h"
#include "engine/testing/virtual_loop.h"
#include "media/mp3_stream_decoder.h"
#include "media/testing/mp3_encoder.h"

namespace {

std::shared_ptr<Engine::AudioClip> Noise(int rate, int channels, float seconds) {
    const int frames = static_cast<int>(static_cast<float>(rate) * seconds);
    auto clip = Engine::AudioClip::Create("noise", frames, channels, rate, false);
    std::vector<float> samples(static_cast<std::size_t>(frames) * channels);
    std::uint32_t x = 1;
    for (float& s : samples)
        s = static_cast<float>((x = x * 1664525u + 1013904223u) >> 8) / 16777216.0f - 0.5f;
    clip->SetData(samples, 0);
    return clip;
}

// Clips of the rates a pet scene has (speech, effects, music), some at other pitches, all looping.
void MixSixteenSourcesOneFrame(benchmark::State& state) {
    // The mixer outlives the sources routed to it.
    Engine::Audio::AudioMixer mixer("MasterMixer");
    auto& sfx = mixer.AddGroup("SFX");
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry registry{&loop.Loop()};
    Engine::Audio::AudioEngine engine(loop.Loop(),
                                      std::make_unique<Engine::Audio::NullAudioDevice>(48000, 2));
    const std::shared_ptr<Engine::AudioClip> clips[] = {Noise(22050, 1, 2), Noise(44100, 2, 2),
                                                        Noise(48000, 1, 2), Noise(48000, 2, 2)};
    for (int i = 0; i < 16; ++i) {
        auto source = Engine::GameObject::Create("source")->AddComponent<Engine::AudioSource>();
        source->SetClip(clips[i % 4]);
        source->SetLoop(true);
        source->SetPitch(i % 3 == 0 ? 1.25f : 1.0f);
        source->SetVolume(0.5f);
        if (i % 2) source->SetOutputAudioMixerGroup(&sfx);
        source->Play();
    }
    for (auto _ : state) engine.Mix(800);
}
BENCHMARK(MixSixteenSourcesOneFrame)->Unit(benchmark::kMicrosecond);

// Decodes 10 s of a sine at the voice's rate, fed in network-sized pieces; "realtime" is the
// seconds of sound decoded per second.
void Mp3DecodeAgainstRealTime(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    const int channels = static_cast<int>(state.range(1));
    constexpr double kSeconds = 10;
    const auto mp3 = MediaTesting::EncodeSine(kSeconds, rate, channels, 440, channels == 1 ? 64 : 128);
    std::vector<float> block(4096);
    for (auto _ : state) {
        Media::Mp3StreamDecoder decoder;
        for (std::size_t at = 0; at < mp3.size(); at += 16384) {
            decoder.Feed(std::span(mp3).subspan(at, std::min<std::size_t>(16384, mp3.size() - at)));
            while (decoder.Read(block) > 0) {
            }
        }
        decoder.EndOfInput();
        while (decoder.Read(block) > 0) {
        }
        if (decoder.State() != Media::DecoderState::Ended) state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["realtime"] = benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(Mp3DecodeAgainstRealTime)->Args({22050, 1})->Args({44100, 2})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
