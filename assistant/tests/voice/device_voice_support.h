#pragma once
// A stand-in for the device's synthesis: each text becomes a WAV file of a constant tone in a
// temporary folder, or a failure, at once or when the test lets it finish.
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "assistant/voice/local_text_to_speech_player.h"
#include "async/completion_source.h"
#include "engine/audio/wav.h"
#include "engine/testing/temp_dir.h"
#include "voice_test_support.h"

namespace VoiceTest {

// Half a second of a steady tone at a quarter of full scale, as a WAV file.
inline void WriteTone(const std::filesystem::path& file) {
    const int rate = 22050;
    auto clip = Engine::AudioClip::Create("device", rate / 2, 1, rate, false);
    clip->SetData(std::vector<float>(static_cast<std::size_t>(rate / 2), 0.25f), 0);
    const auto bytes = Engine::Audio::Wav::Encode(*clip);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class FakeSynthesis {
  public:
    std::set<std::string> failing;  // texts the device can't speak
    std::set<std::string> held;     // texts whose synthesis waits for Release
    std::vector<std::string> spoken;

    Voice::Generic::LocalTextToSpeechPlayer::Synthesize Call() {
        return [this](std::string text) { return Speak(std::move(text)); };
    }
    void Release(const std::string& text) {
        held.erase(text);
        auto found = _waiting.find(text);
        if (found == _waiting.end()) return;
        auto completion = found->second;
        _waiting.erase(found);
        completion.TrySetResult(Result(text));
    }

  private:
    Async::Task<std::shared_ptr<const Services::TextSpeech::SynthesizedSpeech>> Speak(std::string text) {
        spoken.push_back(text);
        if (held.contains(text)) {
            Async::CompletionSource<std::shared_ptr<const Services::TextSpeech::SynthesizedSpeech>>
                completion;
            _waiting.emplace(text, completion);
            return completion.Task();
        }
        return Async::FromResult(Result(text));
    }
    std::shared_ptr<const Services::TextSpeech::SynthesizedSpeech> Result(const std::string& text) {
        if (failing.contains(text)) return nullptr;
        const auto path = _folder / (std::to_string(spoken.size()) + "_voice.wav");
        WriteTone(path);
        return std::make_shared<Services::TextSpeech::SynthesizedSpeech>(path);
    }

    StorageTesting::TempDir _folder;
    std::map<std::string,
             Async::CompletionSource<std::shared_ptr<const Services::TextSpeech::SynthesizedSpeech>>>
        _waiting;
};

}  // namespace VoiceTest
