/*
 * Gives the voice tests two fixtures that build on each other. The first puts an audio engine with
 * a null device on a virtual loop, adds one audio source, and offers clips of a constant sample
 * value, a recorder of loudness reports and helpers that drive the loop until a task has ended.
 * The second adds a loopback HTTP server whose routes answer with freshly encoded MP3 sines, whole
 * or in timed pieces. A test starts a task, settles it through the loop, and then reads the
 * reports or the server's request count.
 */
#pragma once
// The pet's voice source on a virtual loop with the null audio device, replies, clips of known
// samples, and a loopback relay that serves MP3 voices made with LAME.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "assistant/relay/relay_documents.h"
#include "assistant/relay/relay_endpoint.h"
#include "assistant/voice/i_text_to_speech_player_wrapper.h"
#include "async/task.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/objects/objects.h"
#include "engine/testing/virtual_loop.h"
#include "media/testing/mp3_encoder.h"
#include "testing_peers/loopback_http_server.h"
#include "testing_peers/run_until_settled.h"

namespace VoiceTest {

namespace Voice = UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer;
using Services::TextSpeech::Response;

inline constexpr const char* kKey = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

inline std::shared_ptr<Response> Reply(std::string content, std::string clipPath = "") {
    return std::make_shared<Response>(std::move(content), std::vector<Services::TextSpeech::Suggestion>{},
                                      std::move(clipPath), "", AssistantCommand::None);
}

// Copies by range, so zero bytes inside an MP3 do not cut the string short.
inline std::string Bytes(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class VoiceLoopTest : public ::testing::Test {
  protected:
    static constexpr int kRate = 48000;

    // The members declared below are built before this body runs, so the registry and the engine
    // already exist when the object is created.
    VoiceLoopTest() {
        auto object = Engine::GameObject::Create("Voice");
        source = object->AddComponent<Engine::AudioSource>().Lock();
        loop.RunFrame();
    }

    static std::shared_ptr<Engine::AudioClip> Constant(float value, float seconds,
                                                       std::string name = "constant", int rate = 22050) {
        // Rounded rather than cut, so a float product just under a whole number loses no frame:
        // 0.3 s at 22050 gives 6615 frames.
        const int frames = static_cast<int>(std::lround(seconds * static_cast<float>(rate)));
        auto clip = Engine::AudioClip::Create(std::move(name), frames, 1, rate, false);
        std::vector<float> samples(static_cast<std::size_t>(frames), value);
        clip->SetData(samples, 0);
        return clip;
    }

    // Loudness reports of one play.
    struct Reports {
        std::vector<float> values;
        // The callback keeps a pointer to this object, so the reports must stay in place until the
        // play has ended.
        Voice::PlayCallback Callback() {
            return [this](float volume) { values.push_back(volume); };
        }
        float Max() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
    };

    template <class T>
    T Settle(const Async::Task<T>& task) {
        return Engine::Testing::AwaitResult(loop, task);
    }
    void Settle(const Async::Task<>& task) {
        Engine::Testing::RunUntilSettled(loop, [&] { return task.IsCompleted(); });
        // There is no value to fetch; the call brings a task's failure into the test.
        task.GetResult();
    }
    double Now() { return loop.Clock().Now(); }

    // The order of these members matters: the registry and the engine refer to this loop, so it is
    // built first and destroyed last.
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry registry{&loop.Loop()};
    Engine::Audio::AudioEngine engine{loop.Loop(),
                                      std::make_unique<Engine::Audio::NullAudioDevice>(kRate, 2)};
    std::shared_ptr<Engine::AudioSource> source;
};

// The relay's voice clips on loopback, with the key the deployment holds.
class RelayVoiceTest : public VoiceLoopTest {
  protected:
    Services::TextSpeech::RelaySettings Settings() const {
        Services::TextSpeech::RelaySettings settings;
        settings.apiKey = kKey;
        return settings;
    }
    std::string Base() const { return relay.Url("/relay/"); }
    // The path is the server's own, with the "/relay" prefix that a reply's clip path leaves out:
    // "/voice/ok.mp3" under Base() reaches "/relay/voice/ok.mp3".
    void Serve(const std::string& path, double seconds, int channels = 1) {
        relay.Route(path, Engine::Testing::HttpReply{
                              .headers = {{"Content-Type", "audio/mpeg"}},
                              .body = Bytes(MediaTesting::EncodeSine(seconds, 22050, channels))});
    }

    // In pieces of `bytes`, `interval` apart.
    void ServeSlowly(const std::string& path, double seconds, std::size_t bytes,
                     std::chrono::milliseconds interval) {
        const std::string mp3 = Bytes(MediaTesting::EncodeSine(seconds));
        std::vector<std::string> chunks;
        // The last piece may be shorter: 2500 bytes in pieces of 1000 become 1000, 1000 and 500.
        // The size must be above 0 for the loop to advance.
        for (std::size_t at = 0; at < mp3.size(); at += bytes) chunks.push_back(mp3.substr(at, bytes));
        relay.Route(path, Engine::Testing::HttpReply::Stream(chunks, interval));
    }

    Engine::Testing::LoopbackHttpServer relay;
};

}  // namespace VoiceTest
