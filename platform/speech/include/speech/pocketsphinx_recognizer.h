#pragma once
// Device speech recognition on the desktop: PocketSphinx over microphone samples. A listening
// session is driven by the audio it is fed (never by a clock), so it behaves the same live and in
// tests: it reports the recogniser's messages ("onPartialResults", "onResults", "onError" with a
// code) as they are due.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Microphone;
}  // namespace Engine

namespace Speech {

struct RecognitionModel {
    std::filesystem::path acousticModel;
    std::filesystem::path languageModel;
    std::filesystem::path dictionary;
};

// Debian's models folder.
inline const std::filesystem::path kPocketSphinxModels = "/usr/share/pocketsphinx/model";

// The model for a culture name ("en-US", "en"): Debian ships the US English one; nothing for a
// language without an installed model.
std::optional<RecognitionModel> RecognitionModelFor(
    std::string_view culture, const std::filesystem::path& modelsFolder = kPocketSphinxModels);

// Codes of the recogniser's "onError" messages.
namespace RecognitionErrors {
inline constexpr int Audio = 3;
inline constexpr int Client = 5;
inline constexpr int SpeechTimeout = 6;
inline constexpr int NoMatch = 7;
}  // namespace RecognitionErrors

class PocketSphinxDecoder {
  public:
    static constexpr int kSampleRate = 16000;

    // `grammar`, a JSGF text, restricts what can be heard to its sentences; without it the
    // model's full language model is used. Throws System::Exception when the model does not load.
    explicit PocketSphinxDecoder(const RecognitionModel& model,
                                 std::optional<std::string> grammar = std::nullopt);
    ~PocketSphinxDecoder();
    PocketSphinxDecoder(const PocketSphinxDecoder&) = delete;
    PocketSphinxDecoder& operator=(const PocketSphinxDecoder&) = delete;

    void StartUtterance();
    void Process(std::span<const std::int16_t> samples);
    // Whether the last samples fed held speech.
    bool InSpeech() const;
    std::string Hypothesis() const;
    // Ends the utterance; the final hypothesis.
    std::string EndUtterance();

  private:
    struct Handles;
    std::unique_ptr<Handles> _handles;
    bool _inUtterance = false;
};

struct ListeningLimits {
    // Audio without speech before "No speech input".
    double noSpeechSeconds = 6.0;
    // Speech longer than this ends as if the child had stopped.
    double maxUtteranceSeconds = 15.0;
    // Audio between partial results.
    double partialEverySeconds = 0.3;
};

struct RecognitionMessage {
    std::string method;
    std::string text;
    friend bool operator==(const RecognitionMessage&, const RecognitionMessage&) = default;
};

class ListeningSession {
  public:
    // Starts an utterance on `decoder`, which must outlive the session.
    ListeningSession(PocketSphinxDecoder& decoder, ListeningLimits limits = {});
    ~ListeningSession();
    ListeningSession(const ListeningSession&) = delete;
    ListeningSession& operator=(const ListeningSession&) = delete;

    // Mono samples at the decoder's rate, -1..1. The messages that became due, in order.
    std::vector<RecognitionMessage> Feed(std::span<const float> samples);
    // The child confirmed: the final result of what was heard, or "No match".
    std::vector<RecognitionMessage> Finish();
    // A final result or an error has been given; nothing more comes.
    bool Finished() const noexcept { return _finished; }

  private:
    std::vector<RecognitionMessage> End(std::vector<RecognitionMessage> messages);

    PocketSphinxDecoder& _decoder;
    ListeningLimits _limits;
    bool _finished = false;
    bool _heardSpeech = false;
    std::int64_t _fed = 0;
    std::int64_t _speechStart = 0;
    std::int64_t _nextPartial = 0;
    std::string _lastPartial;
};

// Feeds what the microphone has captured so far (at the decoder's rate) to the session.
std::vector<RecognitionMessage> Listen(Engine::Microphone& microphone, ListeningSession& session);

}  // namespace Speech
