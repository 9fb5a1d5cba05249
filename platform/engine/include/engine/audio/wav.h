#pragma once
// WAV files (RIFF): PCM of 8, 16, 24 or 32 bits and 32-bit float, plain or in the extensible
// format, 1 to 8 channels. Everything is checked against the bytes there are; a file that does not
// hold a whole, sound header and data chunk is refused with System::FormatException naming the
// file and what is wrong.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace Engine::Audio::Wav {

// Larger files are refused unread.
inline constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{256} << 20;

// A clip named after the file's stem. Throws System::FormatException.
std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
// `name` names the clip and, in errors, the source of the bytes.
std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, const std::string& name);
// 16-bit PCM of the clip's samples (clamped). Throws System::ArgumentException for a streamed clip.
std::vector<std::uint8_t> Encode(const AudioClip& clip);

}  // namespace Engine::Audio::Wav
