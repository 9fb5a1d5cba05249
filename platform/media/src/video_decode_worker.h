#pragma once
// The decoding thread of a video player: opens the file and keeps a few frames decoded ahead,
// with the sound met on the way. Everything it shares is behind its one mutex.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "media/mp4_file_decoder.h"
#include "media/video_player.h"

namespace Media {

class VideoPlayer::Worker {
  public:
    static constexpr std::size_t kFramesAhead = 4;

    struct Info {
        int channels = 0;
        int rate = 0;
        double duration = 0;
    };

    explicit Worker(std::filesystem::path file);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    struct Poll {
        std::optional<DecodedVideoFrame> latest;  // the last frame due at `time`
        bool waiting = false;                     // the next frame is not decoded yet
        bool ended = false;                       // every frame has been handed out
        std::string error;
        std::optional<Info> info;  // once the file is open
    };
    Poll TakeDue(double time);
    // Copies decoded sound from sample frame `position` on; leaves what is not decoded yet.
    void ReadSound(std::size_t position, std::span<float> out);

  private:
    void Run(std::filesystem::path file);

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<DecodedVideoFrame> _frames;
    std::vector<float> _sound;
    std::optional<Info> _info;
    std::string _error;
    bool _done = false;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace Media
