#pragma once
// Device speech synthesis on the desktop: eSpeak NG speaking into WAV files. eSpeak NG keeps one
// state for the process, so every call here is serialised.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Speech {

struct ESpeakVoice {
    std::string name;  // eSpeak NG's voice ("ru", "en-us")
    int pitch = 50;    // 0..100, 50 normal
    int wordsPerMinute = 175;
};

// The voice for a culture name ("ru-RU", "en_US", "en"), with the app's pitch and rate (1 each
// normal) mapped onto eSpeak NG's; nothing when eSpeak NG has no voice for the language.
std::optional<ESpeakVoice> ESpeakVoiceFor(std::string_view culture, float pitch, float rate);

// Speaks `text` into a 16-bit mono WAV file at `file` (written whole, then moved into place).
// Throws System::Exception when eSpeak NG does not start or cannot speak.
void SpeakToWav(std::string_view text, const ESpeakVoice& voice, const std::filesystem::path& file);

}  // namespace Speech
