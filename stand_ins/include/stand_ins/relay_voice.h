#pragma once
// The relay's voice: eSpeak NG speech encoded to a constant-bit-rate MP3 with LAME, and the
// clips of recent answers, made when first fetched.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace StandIns::Relay {

// `text` spoken in `language` ("en", "ru") at `speed` (1: eSpeak's usual rate), as MP3. Runs one
// synthesis at a time (eSpeak NG keeps global state). Throws System::Exception when eSpeak NG or
// LAME fail.
std::vector<std::uint8_t> SpeakMp3(std::string_view text, std::string_view language, float speed);

// The voices of the last Capacity answers by clip id (32 random hexadecimal digits). Texts stay in
// memory only. Thread-safe.
class ClipStore {
  public:
    static constexpr std::size_t Capacity = 64;
    using IdSource = std::function<std::string()>;

    // `newId` gives 32 hexadecimal digits; by default random ones.
    explicit ClipStore(IdSource newId = {});

    // A new clip id for `text`; the oldest clip goes once Capacity are kept.
    std::string Add(std::string text, std::string language, float speed);
    // The clip's MP3, synthesised on the first call; none for an unknown or dropped id.
    std::optional<std::vector<std::uint8_t>> Mp3(const std::string& id);

  private:
    struct Clip {
        std::string text;
        std::string language;
        float speed = 1.0f;
        std::optional<std::vector<std::uint8_t>> mp3;
    };
    IdSource _newId;
    std::mutex _mutex;
    std::map<std::string, Clip, std::less<>> _clips;
    std::deque<std::string> _order;
};

}  // namespace StandIns::Relay
