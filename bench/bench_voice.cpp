// The pet's voice from the relay on loopback. Latency: from the end of a reply's document (the
// reply in hand) to the first audible sample of its voice on a real-clock loop at the app's frame
// rate; the relay's own synthesis of that voice (eSpeak NG and LAME) is measured apart. Cost: the
// main thread's time per frame while a reply streams, decodes and plays, beside an idle frame.
// Goals: at most 150 ms plus the relay's synthesis; at most 0.3 ms per frame above idle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "assistant/relay/relay_documents.h"
#include "assistant/voice/server_text_to_speech_player.h"
#include "async/cancellation.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_source.h"
#include "engine/clock.h"
#include "engine/objects/objects.h"
#include "engine/player_loop.h"
#include "media/testing/mp3_encoder.h"
#include "stand_ins/relay_voice.h"
#include "testing_peers/loopback_http_server.h"

namespace {

using namespace std::chrono;
using UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::Generic::
    ServerTextToSpeechPlayer;

constexpr const char* kText =
    "Hello! I love dancing with you. Shall we dance together, or put on a funny hat?";

std::shared_ptr<Services::TextSpeech::Response> Reply(std::string clipPath) {
    return std::make_shared<Services::TextSpeech::Response>(kText,
                                                            std::vector<Services::TextSpeech::Suggestion>{},
                                                            std::move(clipPath), "", AssistantCommand::None);
}

std::string Bytes(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

bool Audible(const Engine::AudioSource& source) {
    float recent[256];
    source.GetOutputData(recent, 0);
    for (float sample : recent)
        if (std::fabs(sample) > 0.01f) return true;
    return false;
}

// The voice's world: a loop on `clock`, the null output device and the pet's voice source.
struct VoiceWorld {
    explicit VoiceWorld(std::shared_ptr<Engine::IClock> clock) : loop(std::move(clock)) {
        source = Engine::GameObject::Create("Voice")->AddComponent<Engine::AudioSource>().Lock();
    }
    std::shared_ptr<ServerTextToSpeechPlayer> Player() {
        Services::TextSpeech::RelaySettings settings;
        settings.apiKey = "bench";
        auto player = std::make_shared<ServerTextToSpeechPlayer>(relay.Url("/relay/"), settings);
        player->SetAudioSource(source);
        return player;
    }

    Engine::Testing::LoopbackHttpServer relay;
    Engine::PlayerLoop loop;
    Engine::SceneRegistry registry{&loop};
    Engine::Audio::AudioEngine engine{loop, std::make_unique<Engine::Audio::NullAudioDevice>(48000, 2)};
    std::shared_ptr<Engine::AudioSource> source;
};

void BM_RelaySynthesisOfAReply(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(StandIns::Relay::SpeakMp3(kText, "en", 1));
}
BENCHMARK(BM_RelaySynthesisOfAReply)->Unit(benchmark::kMillisecond)->Iterations(5);

// The reply's voice already made, as the relay holds it once synthesised: what the app adds.
void BM_ReplyToFirstAudibleSample(benchmark::State& state) {
    VoiceWorld world(std::make_shared<Engine::RealClock>());
    world.relay.Route("/relay/voice/1.mp3", {.body = Bytes(StandIns::Relay::SpeakMp3(kText, "en", 1))});
    double firstPlayedMs = 0;
    for (auto _ : state) {
        auto player = world.Player();
        Async::CancellationTokenSource stop;
        const auto start = steady_clock::now();
        steady_clock::time_point played{}, heard{};
        // As the chat does: prepare the voice when the reply is in, then play it.
        const auto reply = Reply("/voice/1.mp3");
        auto prepared = player->TryToPrepare(reply, {});
        Async::Task<> playing;
        bool started = false;
        world.loop.Run([&] {
            if (!started && prepared.IsCompleted()) {
                started = true;
                playing = player->Play(reply, stop.Token(), nullptr);
            }
            if (played == steady_clock::time_point{} && world.source->IsPlaying())
                played = steady_clock::now();
            if (world.source->IsPlaying() && Audible(*world.source)) {
                heard = steady_clock::now();
                return false;
            }
            return steady_clock::now() - start < seconds(5);
        });
        state.SetIterationTime(duration<double>(heard - start).count());
        firstPlayedMs += duration<double, std::milli>(played - start).count();
        stop.Cancel();
        world.loop.Run([&] { return !playing.IsCompleted(); });
        if (heard == steady_clock::time_point{}) state.SkipWithError("the voice was never heard");
    }
    state.counters["first_mixed_ms"] = firstPlayedMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReplyToFirstAudibleSample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Frames on the loop's own schedule (a virtual clock, 60 per second of sound) while the relay
// streams a long voice in small pieces; each finished voice is followed by the next reply.
void FrameWhileTheVoice(benchmark::State& state, bool speaking) {
    auto clock = std::make_shared<Engine::VirtualClock>();
    VoiceWorld world(clock);
    const std::string mp3 = Bytes(MediaTesting::EncodeSine(20.0));
    std::vector<std::string> chunks;
    for (std::size_t at = 0; at < mp3.size(); at += 2048) chunks.push_back(mp3.substr(at, 2048));
    world.relay.Route("/relay/voice/long.mp3", Engine::Testing::HttpReply::Stream(chunks, milliseconds(2)));
    auto player = world.Player();
    Async::Task<> playing;
    int replies = 0;
    world.loop.Step(1.0 / 60);
    for (auto _ : state) {
        if (speaking && (replies == 0 || playing.IsCompleted()))
            playing = player->Play(Reply("/voice/long.mp3?reply=" + std::to_string(++replies)), {}, nullptr);
        world.loop.Step(1.0 / 60);
    }
}
void BM_FrameWhileAReplyStreamsAndPlays(benchmark::State& state) {
    FrameWhileTheVoice(state, true);
}
void BM_IdleFrame(benchmark::State& state) {
    FrameWhileTheVoice(state, false);
}
BENCHMARK(BM_FrameWhileAReplyStreamsAndPlays)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
