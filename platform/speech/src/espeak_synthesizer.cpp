/*
 * Finds eSpeak NG voices for cultures and writes spoken text to WAV files. ESpeakVoiceFor checks a
 * voice and works out its settings, which SpeakToWav later applies again before it speaks. The
 * library keeps one voice and one set of parameters for the whole process, so both functions hold
 * the same lock while they use it. Samples arrive through the Collect callback, then become a clip
 * and a file outside the lock.
 */
#include "speech/espeak_synthesizer.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav.h"
#include "engine/exceptions.h"
#include "engine/storage/owner_only.h"

namespace Speech {
namespace {

constexpr int kNormalWordsPerMinute = 175;

std::mutex& ESpeakLock() {
    static std::mutex lock;
    return lock;
}

// Called by eSpeak NG with each block of samples; user_data is the vector SpeakToWav passed in.
// The closing call brings null samples and adds nothing. Returning 0 lets synthesis go on.
int Collect(short* samples, int count, espeak_EVENT* events) {
    if (samples && count > 0 && events && events->user_data) {
        auto* out = static_cast<std::vector<short>*>(events->user_data);
        out->insert(out->end(), samples, samples + count);
    }
    return 0;
}

// Sample rate; set up once for the process. Call under the lock.
int StartESpeak() {
    // Runs once, and a failure is remembered too: every later call throws again without another
    // try. In synchronous mode espeak_Synth returns after its last callback, so a local vector can
    // collect the samples.
    static const int rate = [] {
        int sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (sampleRate > 0) espeak_SetSynthCallback(Collect);
        return sampleRate;
    }();
    if (rate <= 0) throw System::Exception("eSpeak NG does not start (is espeak-ng-data installed?)");
    return rate;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c == '_' ? '-' : std::tolower(c)); });
    return out;
}

// eSpeak NG names: the whole culture first ("en-us"), then its language ("ru").
std::vector<std::string> Candidates(std::string_view culture) {
    auto name = Lower(culture);
    std::vector<std::string> names;
    if (name.empty()) return names;
    names.push_back(name);
    // "en_GB" has become "en-gb" by now and gives "en-gb", then "en".
    if (auto dash = name.find('-'); dash != std::string::npos) names.push_back(name.substr(0, dash));
    return names;
}

// Limits the factor before multiplying, so the rounded product fits an int: a pitch factor of 1e9
// becomes 10, then 500, then 100. NaN and infinity count as the normal 1.
int Scaled(float factor, int normal, int low, int high) {
    float f = std::isfinite(factor) ? std::clamp(factor, 0.0f, 10.0f) : 1.0f;
    return std::clamp(static_cast<int>(std::lround(normal * f)), low, high);
}

}  // namespace

std::optional<ESpeakVoice> ESpeakVoiceFor(std::string_view culture, float pitch, float rate) {
    std::lock_guard guard(ESpeakLock());
    StartESpeak();
    for (const auto& name : Candidates(culture)) {
        // Just letters, digits and dashes reach eSpeak NG as a name; "../en" is passed over.
        bool safe = std::all_of(name.begin(), name.end(),
                                [](unsigned char c) { return std::isalnum(c) || c == '-'; });
        if (!safe || espeak_SetVoiceByName(name.c_str()) != EE_OK) continue;
        return ESpeakVoice{name, Scaled(pitch, 50, 0, 100), Scaled(rate, kNormalWordsPerMinute, 80, 450)};
    }
    return std::nullopt;
}

void SpeakToWav(std::string_view text, const ESpeakVoice& voice, const std::filesystem::path& file) {
    std::vector<short> samples;
    int sampleRate = 0;
    {
        std::lock_guard guard(ESpeakLock());
        sampleRate = StartESpeak();
        // Chosen anew each time, since another lookup may have changed the library's current
        // voice.
        if (espeak_SetVoiceByName(voice.name.c_str()) != EE_OK)
            throw System::Exception("eSpeak NG has no voice " + voice.name);
        espeak_SetParameter(espeakPITCH, voice.pitch, 0);
        espeak_SetParameter(espeakRATE, voice.wordsPerMinute, 0);
        std::string input(text);
        // The size includes the terminating zero.
        if (espeak_Synth(input.c_str(), input.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                         &samples) != EE_OK)
            throw System::Exception("eSpeak NG cannot speak the text");
    }
    // A clip needs at least one frame; silence stands in for a text with nothing to say.
    if (samples.empty()) samples.assign(static_cast<std::size_t>(sampleRate / 10), 0);
    std::vector<float> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](short s) { return s / 32768.0f; });
    auto clip = Engine::AudioClip::Create("speech", static_cast<int>(pcm.size()), 1, sampleRate, false);
    clip->SetData(pcm, 0);
    auto bytes = Engine::Audio::Wav::Encode(*clip);

    // Written under another name and renamed when complete, so a reader of the final path does not
    // meet a half-written file.
    auto partial = file;
    partial += ".part";
    // The app's files are the user's alone from the first byte.
    Engine::Storage::PrepareOwnerOnlyFile(partial);
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw System::Exception("The speech file cannot be written: " + partial.string());
    }
    std::filesystem::rename(partial, file);
}

}  // namespace Speech
