// The real PocketSphinx on eSpeak NG's speech, fed through the microphone's capture path, and a
// session's error paths on audio without speech.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/microphone.h"
#include "engine/audio/wav.h"
#include "engine/testing/temp_dir.h"
#include "speech/espeak_synthesizer.h"
#include "speech/pocketsphinx_recognizer.h"

namespace Speech {
namespace {

// Delivers recorded samples as SDL2's capture thread would, all at once when started.
class RecordedCapture final : public Engine::Audio::ICaptureDevice {
  public:
    explicit RecordedCapture(std::vector<float> samples) : _samples(std::move(samples)) {}
    int SampleRate() const override { return PocketSphinxDecoder::kSampleRate; }
    std::string Name() const override { return "recorded"; }
    void Start(Engine::Audio::CaptureSink& sink) override {
        for (std::size_t at = 0; at < _samples.size(); at += 512)
            sink.Push(std::span<const float>(_samples).subspan(
                at, std::min<std::size_t>(512, _samples.size() - at)));
    }
    void Stop() override {}

  private:
    std::vector<float> _samples;
};

// Quiet room noise: a recogniser's voice detector needs some signal to measure silence by.
void AppendRoom(std::vector<float>& out, double seconds) {
    auto count = static_cast<std::size_t>(seconds * PocketSphinxDecoder::kSampleRate);
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(0.001f * static_cast<float>(std::sin(i * 0.37) * std::sin(i * 0.011)));
}

// eSpeak NG's speech at the recogniser's rate, between stretches of quiet.
std::vector<float> SpokenPhrase(const std::string& phrase) {
    StorageTesting::TempDir folder;
    SpeakToWav(phrase, *ESpeakVoiceFor("en-US", 1.0f, 0.9f), folder / "phrase.wav");
    auto clip = Engine::Audio::Wav::Load(folder / "phrase.wav");
    std::vector<float> source(static_cast<std::size_t>(clip->Samples()));
    clip->GetData(source, 0);
    std::vector<float> out;
    AppendRoom(out, 0.5);
    double step = static_cast<double>(clip->Frequency()) / PocketSphinxDecoder::kSampleRate;
    for (double at = 0; at + 1 < static_cast<double>(source.size()); at += step) {
        auto i = static_cast<std::size_t>(at);
        double f = at - static_cast<double>(i);
        out.push_back(static_cast<float>(source[i] * (1 - f) + source[i + 1] * f));
    }
    AppendRoom(out, 2.0);
    return out;
}

std::vector<RecognitionMessage> Hear(PocketSphinxDecoder& decoder, std::vector<float> samples,
                                     ListeningLimits limits = {}) {
    Engine::Microphone microphone(std::make_unique<RecordedCapture>(std::move(samples)), 8.0);
    ListeningSession session(decoder, limits);
    auto messages = Listen(microphone, session);
    if (!session.Finished()) {
        auto rest = session.Finish();
        messages.insert(messages.end(), rest.begin(), rest.end());
    }
    return messages;
}

TEST(PocketSphinxRecognizerTest, ModelsExistForEnglishOnly) {
    EXPECT_TRUE(RecognitionModelFor("en-US"));
    EXPECT_TRUE(RecognitionModelFor("en"));
    EXPECT_FALSE(RecognitionModelFor("ru-RU"));
    StorageTesting::TempDir empty;
    EXPECT_FALSE(RecognitionModelFor("en-US", empty.Path()));
}

TEST(PocketSphinxRecognizerTest, RecognisesASpokenPhraseHeardThroughTheMicrophone) {
    // Open vocabulary on synthetic speech is poor; a grammar of the phrase's words keeps the test
    // about the path the samples take, not about the model.
    PocketSphinxDecoder decoder(
        *RecognitionModelFor("en-US"),
        "#JSGF V1.0; grammar words; public <words> = ( open | the | red | door | close | "
        "blue | window | please )+ ;");
    auto messages = Hear(decoder, SpokenPhrase("please open the red door"));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front().method, "onBeginningOfSpeech");
    EXPECT_EQ(messages.back().method, "onResults");
    EXPECT_NE(messages.back().text.find("door"), std::string::npos) << messages.back().text;
    bool endOfSpeech = std::any_of(messages.begin(), messages.end(),
                                   [](const RecognitionMessage& m) { return m.method == "onEndOfSpeech"; });
    EXPECT_TRUE(endOfSpeech);
}

TEST(PocketSphinxRecognizerTest, QuietAudioEndsInItsErrorCode) {
    PocketSphinxDecoder decoder(*RecognitionModelFor("en-US"));
    std::vector<float> quiet;
    quiet.assign(3 * PocketSphinxDecoder::kSampleRate, 0.0f);
    EXPECT_EQ(Hear(decoder, quiet, {.noSpeechSeconds = 2.0}),
              (std::vector<RecognitionMessage>{{"onError", "6"}}));
    EXPECT_EQ(Hear(decoder, {}), (std::vector<RecognitionMessage>{{"onError", "7"}}))
        << "the child confirmed before anything was said";
}

}  // namespace
}  // namespace Speech
