/*
 * Decodes a video on its own thread and hands frames to a polling caller. Run opens the file,
 * publishes its info, then decodes one frame at a time into a short queue, while sound collects in
 * one growing buffer. TakeDue empties the queue up to a given time and wakes Run to refill it;
 * ReadSound copies from the buffer by position. Destroying the worker sets the stop flag, wakes
 * the thread and joins it.
 */
#include "video_decode_worker.h"

#include <algorithm>
#include <exception>

namespace Media {

VideoPlayer::Worker::Worker(std::filesystem::path file) : _thread([this, file] { Run(file); }) {}

VideoPlayer::Worker::~Worker() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _thread.join();
}

void VideoPlayer::Worker::Run(std::filesystem::path file) {
    try {
        Mp4FileDecoder decoder(file);
        {
            std::lock_guard lock(_mutex);
            _info = Info{decoder.HasAudio() ? decoder.AudioChannels() : 0, decoder.AudioRate(),
                         decoder.Duration()};
        }
        std::vector<float> sound;
        for (;;) {
            {
                std::unique_lock lock(_mutex);
                // Decoding happens outside the lock, and this thread alone adds frames, so the
                // queue never exceeds kFramesAhead.
                _wake.wait(lock, [&] { return _stop || _frames.size() < kFramesAhead; });
                if (_stop) return;
            }
            sound.clear();
            std::optional<DecodedVideoFrame> frame = decoder.NextVideoFrame(sound);
            std::lock_guard lock(_mutex);
            // Stored before the end check, because the call that finds no further frame may still
            // have collected sound.
            _sound.insert(_sound.end(), sound.begin(), sound.end());
            if (!frame) break;
            _frames.push_back(std::move(*frame));
        }
    } catch (const std::exception& error) {
        std::lock_guard lock(_mutex);
        _error = error.what();
    }
    std::lock_guard lock(_mutex);
    _done = true;
}

VideoPlayer::Worker::Poll VideoPlayer::Worker::TakeDue(double time) {
    Poll poll;
    {
        std::lock_guard lock(_mutex);
        // With frames at 0, 0.1, 0.2 and 0.3, a time of 0.25 drops the first two, returns 0.2 and
        // leaves 0.3 queued. The small margin absorbs rounding in summed frame times.
        while (!_frames.empty() && _frames.front().time <= time + 1e-9) {
            poll.latest = std::move(_frames.front());
            _frames.pop_front();
        }
        poll.waiting = _frames.empty() && !_done;
        poll.ended = _frames.empty() && _done;
        poll.error = _error;
        poll.info = _info;
    }
    _wake.notify_all();
    return poll;
}

void VideoPlayer::Worker::ReadSound(std::size_t position, std::span<float> out) {
    std::lock_guard lock(_mutex);
    if (!_info || _info->channels == 0) return;
    // Samples are interleaved: position 100 in stereo starts at index 200.
    std::size_t from = position * static_cast<std::size_t>(_info->channels);
    if (from >= _sound.size()) return;
    std::size_t count = std::min(out.size(), _sound.size() - from);
    std::copy_n(_sound.begin() + static_cast<std::ptrdiff_t>(from), count, out.begin());
}

}  // namespace Media
