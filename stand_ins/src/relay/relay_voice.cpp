/*
 * Turns text into 16-bit samples with eSpeak NG and those into a mono MP3 with LAME. The clip
 * store keeps just the text at first, makes the MP3 at the first fetch and keeps it for later
 * ones. One mutex guards the speech engine and another the store's map and order; the store's is
 * released during synthesis, so a slow clip does not hold up adding or finding others.
 */
#include "stand_ins/relay_voice.h"

#include <espeak-ng/speak_lib.h>
#include <lame/lame.h>

#include <algorithm>
#include <cmath>

#include "engine/exceptions.h"
#include "engine/secure_random.h"

namespace StandIns::Relay {
namespace {

constexpr int kNormalRate = 175;  // eSpeak's words per minute
constexpr int kBitRate = 48;      // kbit/s: speech at 22 kHz mono

// Voice, rate and callback are state of the whole process in eSpeak, so one text is spoken at a
// time.
std::mutex& SynthesisMutex() {
    static std::mutex mutex;
    return mutex;
}

// eSpeak calls this repeatedly with pieces of the sound, and with null samples at the end. The
// target vector is the pointer Speak handed to espeak_Synth; returning 0 lets synthesis go on.
int CollectSamples(short* samples, int count, espeak_EVENT* events) {
    if (samples && count > 0 && events) {
        auto* out = static_cast<std::vector<short>*>(events->user_data);
        out->insert(out->end(), samples, samples + count);
    }
    return 0;
}

// Sample rate; eSpeak NG is set up once for the life of the process.
int SetUpSpeech() {
    // A failed start is remembered too: later calls throw again without another try.
    static const int rate = [] {
        const int sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (sampleRate > 0) espeak_SetSynthCallback(CollectSamples);
        return sampleRate;
    }();
    if (rate <= 0) throw System::Exception("eSpeak NG does not start (is espeak-ng-data installed?)");
    return rate;
}

std::vector<short> Speak(std::string_view text, std::string_view language, float speed, int& rate) {
    std::lock_guard lock(SynthesisMutex());
    rate = SetUpSpeech();
    const std::string voice = language == "ru" ? "ru" : "en";
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK)
        throw System::Exception("eSpeak NG has no voice " + voice);
    // NaN and infinities become 1.0 before the conversion to int, which is undefined for them. The
    // limits give 87 to 437 words per minute, as 175 * 2.5 = 437.5 is cut.
    const float clamped = std::isfinite(speed) ? std::clamp(speed, 0.5f, 2.5f) : 1.0f;
    espeak_SetParameter(espeakRATE, static_cast<int>(kNormalRate * clamped), 0);
    std::vector<short> samples;
    const std::string input(text);
    // The size includes the closing zero. In synchronous mode the callbacks have run by the time
    // this returns, so pointing at a local vector is sound.
    const auto status = espeak_Synth(input.c_str(), input.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                                     nullptr, &samples);
    if (status != EE_OK) throw System::Exception("eSpeak NG cannot speak the text");
    return samples;
}

std::vector<std::uint8_t> Encode(std::vector<short>& samples, int rate) {
    lame_global_flags* lame = lame_init();
    if (!lame) throw System::Exception("LAME does not start");
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kBitRate);
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        throw System::Exception("LAME refuses the parameters");
    }
    // A clip of silence still holds frames, so every clip decodes.
    if (samples.empty()) samples.assign(static_cast<std::size_t>(rate / 10), 0);
    // LAME's worst case is 1.25 bytes a sample plus 7200: one second at 22050 Hz reserves 34762
    // bytes.
    std::vector<std::uint8_t> out(samples.size() * 5 / 4 + 7200);
    const int written = lame_encode_buffer(lame, samples.data(), nullptr, static_cast<int>(samples.size()),
                                           out.data(), static_cast<int>(out.size()));
    // The flush appends the last frames behind what is already written. It is skipped after an
    // error, since a negative count would point before the buffer.
    const int flushed =
        written < 0 ? -1
                    : lame_encode_flush(lame, out.data() + written, static_cast<int>(out.size()) - written);
    lame_close(lame);
    if (written < 0 || flushed < 0) throw System::Exception("LAME cannot encode the speech");
    out.resize(static_cast<std::size_t>(written + flushed));
    return out;
}

}  // namespace

std::vector<std::uint8_t> SpeakMp3(std::string_view text, std::string_view language, float speed) {
    int rate = 0;
    auto samples = Speak(text, language, speed, rate);
    return Encode(samples, rate);
}

ClipStore::ClipStore(IdSource newId) : _newId(std::move(newId)) {
    if (!_newId) _newId = [] { return Engine::SecureRandom::HexToken(); };
}

std::string ClipStore::Add(std::string text, std::string language, float speed) {
    std::string id = _newId();
    std::lock_guard lock(_mutex);
    // A full store drops its oldest clip, by order of adding and not of use.
    if (_order.size() >= Capacity) {
        _clips.erase(_order.front());
        _order.pop_front();
    }
    _clips[id] = Clip{std::move(text), std::move(language), speed, std::nullopt};
    _order.push_back(id);
    return id;
}

std::optional<std::vector<std::uint8_t>> ClipStore::Mp3(const std::string& id) {
    Clip clip;
    {
        std::lock_guard lock(_mutex);
        const auto found = _clips.find(id);
        if (found == _clips.end()) return std::nullopt;
        if (found->second.mp3) return found->second.mp3;
        clip = found->second;
    }
    auto mp3 = SpeakMp3(clip.text, clip.language, clip.speed);
    std::lock_guard lock(_mutex);
    // Looked up again because the clip may have been pushed out during synthesis; the caller gets
    // its MP3 all the same. Two first fetches at once may both synthesise.
    if (const auto found = _clips.find(id); found != _clips.end()) found->second.mp3 = mp3;
    return mp3;
}

}  // namespace StandIns::Relay
