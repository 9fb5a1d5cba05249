/*
 * Plays a video clip on a texture, with its sound streamed through an audio source. Play creates a
 * worker that decodes in the background; each Update polls it with the playback time, uploads the
 * newest due frame and then advances the time. Sound starts once the worker has published the
 * file's info. Errors and the end of the clip both go through Stop, and a looping clip then plays
 * again from zero.
 */
#include "media/video_player.h"

#include <cmath>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/log.h"
#include "engine/time.h"
#include "video_decode_worker.h"

namespace Media {

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetClip(std::shared_ptr<Engine::VideoClip> clip) {
    Stop();
    _clip = std::move(clip);
    if (playOnAwake && IsActiveAndEnabled()) Play();
}

void VideoPlayer::Play() {
    if (_playing) return;
    if (!_clip) return;
    _lastError.clear();
    _time = 0;
    _soundStarted = false;
    _worker = std::make_shared<Worker>(_clip->path);
    _playing = true;
}

// The time, texture and last error stay as they are, so they can still be read after playback;
// Play clears the error and resets the time.
void VideoPlayer::Stop() {
    _playing = false;
    _worker.reset();
    // The sound clip reads from the worker: letting it go ends the worker's thread too.
    if (auto sound = _soundStarted ? audioOutput.Lock() : nullptr) {
        sound->Stop();
        sound->SetClip(nullptr);
    }
    _soundStarted = false;
}

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::OnDestroy() {
    Stop();
}

void VideoPlayer::Fail(const std::string& why) {
    _lastError = why;
    Engine::Debug::LogError("Video " + (_clip ? _clip->name : std::string()) + " cannot be played: " + why);
    Stop();
}

void VideoPlayer::StartSound() {
    // Set before the checks below, so a clip without sound is not tried again on each update.
    _soundStarted = true;
    // Frame times start at 0, so asking for -1 reads the info without taking a frame from the
    // queue.
    Worker::Poll poll = _worker->TakeDue(-1);
    if (!audioOutput || !poll.info || poll.info->channels == 0 || poll.info->duration <= 0) return;
    auto worker = _worker;
    auto position = std::make_shared<std::size_t>(0);
    int channels = poll.info->channels;
    // The length is in sample frames, rounded up: 0.25 s at 22050 Hz gives 5513.
    auto clip = Engine::AudioClip::Create(
        _clip->name, static_cast<int>(std::ceil(poll.info->duration * poll.info->rate)), channels,
        poll.info->rate, true,
        [worker, position, channels](std::span<float> data) {
            worker->ReadSound(*position, data);
            *position += data.size() / static_cast<std::size_t>(channels);
        },
        [position](int at) { *position = static_cast<std::size_t>(at); });
    audioOutput->SetClip(std::move(clip));
    audioOutput->Play();
}

void VideoPlayer::Update() {
    if (!_playing) return;
    Worker::Poll poll = _worker->TakeDue(_time);
    if (!poll.error.empty()) return Fail(poll.error);
    if (poll.info && !_soundStarted) StartSound();
    if (poll.latest) {
        Engine::PixelBuffer& pixels = poll.latest->pixels;
        if (!_texture || _texture->Width() != pixels.Width() || _texture->Height() != pixels.Height()) {
            _texture = std::make_shared<Engine::Texture2D>(pixels.Width(), pixels.Height());
            _texture->SetName(_clip->name);
        }
        _texture->Pixels() = std::move(pixels);
        _texture->Apply(false);
        if (auto image = targetImage.Lock()) image->SetTexture(_texture);
    }
    if (poll.ended) {
        bool again = isLooping;
        // Play returns at once while _playing is set, so a loop has to stop first.
        Stop();
        if (again) Play();
        return;
    }
    // Sound waits with the picture, so that the two stay together on a slow machine.
    if (auto sound = _soundStarted ? audioOutput.Lock() : nullptr; sound && sound->Clip()) {
        if (poll.waiting)
            sound->Pause();
        else
            sound->UnPause();
    }
    // Time stands still while the next frame is missing, so a slow decoder delays the picture
    // instead of skipping frames.
    if (!poll.waiting) _time += Engine::Time::DeltaTime();
}

}  // namespace Media
