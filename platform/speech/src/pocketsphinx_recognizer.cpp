/*
 * Recognises speech with PocketSphinx and reports it as the messages a recogniser would send.
 * RecognitionModelFor finds the model files, PocketSphinxDecoder wraps the library's handles and
 * the state of one utterance, and ListeningSession feeds it samples and decides when speech
 * begins, pauses for a partial result or ends. Time is counted in samples fed, not by a clock.
 * Listen moves what the microphone holds into a session and gathers the messages due.
 */
#include "speech/pocketsphinx_recognizer.h"

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include "engine/audio/microphone.h"
#include "engine/exceptions.h"

namespace Speech {
namespace {

// PocketSphinx writes its progress to stderr unless told otherwise; once for the process.
void QuietPocketSphinx() {
    static std::once_flag once;
    std::call_once(once, [] { err_set_logfp(nullptr); });
}

std::int64_t SamplesOf(double seconds) {
    return static_cast<std::int64_t>(seconds * PocketSphinxDecoder::kSampleRate);
}

}  // namespace

std::optional<RecognitionModel> RecognitionModelFor(std::string_view culture,
                                                    const std::filesystem::path& modelsFolder) {
    // "en_GB" and "en-US" both become "en"; a culture without a separator is taken whole.
    std::string language(culture.substr(0, culture.find_first_of("-_")));
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The one model Debian packages; other languages have none installed.
    if (language != "en") return std::nullopt;
    auto folder = modelsFolder / "en-us";
    RecognitionModel model{folder / "en-us", folder / "en-us.lm.bin", folder / "cmudict-en-us.dict"};
    // With an error code the checks do not throw; a path that is missing or cannot be examined
    // counts as no model.
    std::error_code error;
    if (!std::filesystem::is_directory(model.acousticModel, error) ||
        !std::filesystem::is_regular_file(model.languageModel, error) ||
        !std::filesystem::is_regular_file(model.dictionary, error))
        return std::nullopt;
    return model;
}

// Owns the library's two handles. When the decoder's constructor throws halfway, this member is
// still destroyed and frees whichever handles were made.
struct PocketSphinxDecoder::Handles {
    cmd_ln_t* config = nullptr;
    ps_decoder_t* decoder = nullptr;
    ~Handles() {
        if (decoder) ps_free(decoder);
        if (config) cmd_ln_free_r(config);
    }
};

PocketSphinxDecoder::PocketSphinxDecoder(const RecognitionModel& model, std::optional<std::string> grammar)
    : _handles(std::make_unique<Handles>()) {
    QuietPocketSphinx();
    // Held in locals because the calls below take bare pointers into these strings.
    auto acoustic = model.acousticModel.string();
    auto dictionary = model.dictionary.string();
    auto language = model.languageModel.string();
    _handles->config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acoustic.c_str(), "-dict",
                                   dictionary.c_str(), "-samprate", "16000", nullptr);
    if (!_handles->config) throw System::Exception("PocketSphinx refuses its configuration");
    _handles->decoder = ps_init(_handles->config);
    if (!_handles->decoder) throw System::Exception("PocketSphinx does not load the model " + acoustic);
    // A grammar takes the place of the language model. Either one is first registered under a name
    // and then made the active search by that name.
    int set = grammar ? ps_set_jsgf_string(_handles->decoder, "grammar", grammar->c_str())
                      : ps_set_lm_file(_handles->decoder, "language", language.c_str());
    if (set != 0 || ps_set_search(_handles->decoder, grammar ? "grammar" : "language") != 0)
        throw System::Exception(grammar ? "PocketSphinx refuses the grammar"
                                        : "PocketSphinx does not load " + language);
}

PocketSphinxDecoder::~PocketSphinxDecoder() {
    if (_inUtterance) ps_end_utt(_handles->decoder);
}

void PocketSphinxDecoder::StartUtterance() {
    // PocketSphinx refuses to start an utterance while another is open.
    if (_inUtterance) ps_end_utt(_handles->decoder);
    if (ps_start_utt(_handles->decoder) != 0)
        throw System::Exception("PocketSphinx does not start listening");
    _inUtterance = true;
}

void PocketSphinxDecoder::Process(std::span<const std::int16_t> samples) {
    if (!_inUtterance || samples.empty()) return;
    // The two flags ask for a full search now and say that this block is not the whole utterance.
    ps_process_raw(_handles->decoder, samples.data(), samples.size(), FALSE, FALSE);
}

bool PocketSphinxDecoder::InSpeech() const {
    return _inUtterance && ps_get_in_speech(_handles->decoder) != 0;
}

std::string PocketSphinxDecoder::Hypothesis() const {
    std::int32_t score = 0;
    const char* hypothesis = _inUtterance ? ps_get_hyp(_handles->decoder, &score) : nullptr;
    return hypothesis ? hypothesis : "";
}

// Reads the text after ending the utterance, when the search is complete. A further call returns
// an empty string and does no harm, which ListeningSession::End relies on.
std::string PocketSphinxDecoder::EndUtterance() {
    if (!_inUtterance) return {};
    ps_end_utt(_handles->decoder);
    _inUtterance = false;
    std::int32_t score = 0;
    const char* hypothesis = ps_get_hyp(_handles->decoder, &score);
    return hypothesis ? hypothesis : "";
}

// Keeps a reference to the decoder, which must outlive the session. Starting a second session on
// the same decoder would cut off the first one's utterance.
ListeningSession::ListeningSession(PocketSphinxDecoder& decoder, ListeningLimits limits)
    : _decoder(decoder), _limits(limits) {
    _decoder.StartUtterance();
}

ListeningSession::~ListeningSession() {
    // Closes the utterance of a session dropped midway, without any message.
    if (!_finished) _decoder.EndUtterance();
}

// Takes the next block and returns the messages it causes, often none. Before speech only the
// silence limit can end the session; after it, a pause or the length limit does. A finished
// session ignores further samples.
std::vector<RecognitionMessage> ListeningSession::Feed(std::span<const float> samples) {
    std::vector<RecognitionMessage> messages;
    if (_finished || samples.empty()) return messages;
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        // Values outside the range are clamped and NaN becomes silence, so the result fits 16
        // bits: 1.0 gives 32767 and -0.5 gives -16384.
        float clamped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
    });
    _decoder.Process(pcm);
    _fed += static_cast<std::int64_t>(samples.size());

    bool inSpeech = _decoder.InSpeech();
    if (inSpeech && !_heardSpeech) {
        _heardSpeech = true;
        _speechStart = _fed;
        // Makes a partial result possible within this same block.
        _nextPartial = _fed;
        messages.push_back({"onBeginningOfSpeech", ""});
    }
    if (!_heardSpeech) {
        // A limit of 2 seconds at 16000 samples a second is reached at 32000 samples. It is
        // checked after each block, so it can be passed by part of one.
        if (_fed >= SamplesOf(_limits.noSpeechSeconds))
            return End({{"onError", std::to_string(RecognitionErrors::SpeechTimeout)}});
        return messages;
    }
    if (!inSpeech || _fed - _speechStart >= SamplesOf(_limits.maxUtteranceSeconds)) {
        messages.push_back({"onEndOfSpeech", ""});
        // Adds onResults, or the NoMatch error when no words were found, after onEndOfSpeech.
        auto finished = Finish();
        messages.insert(messages.end(), finished.begin(), finished.end());
        return messages;
    }
    if (_fed >= _nextPartial) {
        _nextPartial = _fed + SamplesOf(_limits.partialEverySeconds);
        auto partial = _decoder.Hypothesis();
        // The same guess is not sent twice in a row.
        if (!partial.empty() && partial != _lastPartial) {
            _lastPartial = partial;
            messages.push_back({"onPartialResults", partial});
        }
    }
    return messages;
}

std::vector<RecognitionMessage> ListeningSession::Finish() {
    if (_finished) return {};
    auto text = _decoder.EndUtterance();
    if (text.empty()) return End({{"onError", std::to_string(RecognitionErrors::NoMatch)}});
    return End({{"onResults", text}});
}

std::vector<RecognitionMessage> ListeningSession::End(std::vector<RecognitionMessage> messages) {
    // Does nothing after Finish, but closes the utterance when the silence limit ended the
    // session.
    _decoder.EndUtterance();
    _finished = true;
    return messages;
}

// Returns when the microphone has nothing more for now instead of waiting, so the caller must call
// it again while audio comes in. Samples left after the session finishes stay unread.
std::vector<RecognitionMessage> Listen(Engine::Microphone& microphone, ListeningSession& session) {
    std::vector<RecognitionMessage> messages;
    std::array<float, 1024> block{};
    while (!session.Finished()) {
        auto got = microphone.Read(block);
        if (got == 0) break;
        auto due = session.Feed(std::span<const float>(block.data(), got));
        messages.insert(messages.end(), due.begin(), due.end());
    }
    return messages;
}

}  // namespace Speech
