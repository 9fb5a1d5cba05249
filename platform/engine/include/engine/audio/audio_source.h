#pragma once
// A component that plays clips through the audio engine (see engine/audio/audio_engine.h).
//
// Playback time moves as the engine mixes, which it does at the start of each frame for the time
// that passed: a clip started in one frame sounds from that frame's time on, and Time() read in a
// later frame is the loop time since then (times the pitch). Stop and the natural end of a clip
// that does not loop put the position back to 0; Play starts from the beginning (from a position
// set while stopped, if any), also on a paused or playing source. Setting another clip stops.
// Disabling the source stops it; enabling it plays when play-on-awake is on. Without an engine
// nothing is mixed and playing sources keep their position.
//
// The output tap (GetOutputData) holds the last samples this source sent towards the device, per
// output channel, after its volume and before its mixer group. Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/objects/component.h"

namespace Engine {

namespace Audio {
class AudioEngine;
}

class AudioSource final : public Cloneable<AudioSource> {
  public:
    static constexpr float kMaxPitch = 3.0f;
    // Output frames the tap keeps per channel.
    static constexpr int kTapFrames = 4096;

    AudioSource();
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const noexcept { return _clip; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    // 0..1, clamped.
    float Volume() const noexcept { return _volume; }
    void SetVolume(float volume);
    // The rate factor, 0..kMaxPitch (clamped); 1 plays at the clip's own rate.
    float Pitch() const noexcept { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const noexcept { return _loop; }
    void SetLoop(bool loop) noexcept { _loop = loop; }
    // Silent, time still moving.
    bool Mute() const noexcept { return _mute; }
    void SetMute(bool mute) noexcept { _mute = mute; }
    bool PlayOnAwake() const noexcept { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) noexcept { _playOnAwake = playOnAwake; }
    // Null for straight to the device. A group lives as long as its mixer: the mixer must outlive
    // the sources routed to it.
    Audio::AudioMixerGroup* OutputAudioMixerGroup() const noexcept { return _group; }
    void SetOutputAudioMixerGroup(Audio::AudioMixerGroup* group) noexcept { _group = group; }

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // The clip playing (not paused), one-shots aside.
    bool IsPlaying() const noexcept { return _state == State::Playing; }

    // Position in the clip: seconds and sample frames. Out-of-range positions are clamped.
    float Time() const;
    void SetTime(float seconds);
    int TimeSamples() const noexcept { return static_cast<int>(_position); }
    void SetTimeSamples(int samples);

    // Plays `clip` once beside the main clip, with this source's volume times `volumeScale`, its
    // pitch and group; Stop ends one-shots too.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    // The last samples.size() output samples of `channel`, oldest first; zeros before any and for
    // a channel the device does not have. Throws System::ArgumentOutOfRangeException for a channel
    // below 0 or above AudioClip::kMaxChannels.
    void GetOutputData(std::span<float> samples, int channel) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Audio::AudioEngine;
    enum class State { Stopped, Playing, Paused };
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        double position;
        float volumeScale;
    };

    // Adds `frames` frames of this source's sound, times `gain`, to `bus` (interleaved by
    // `channels`), advancing its position by `frames` at `rate`.
    void Mix(float* bus, int frames, int channels, int rate, float gain);
    // Renders one clip into _scratch (added); false once a clip that does not loop has ended.
    bool Render(AudioClip& clip, double& position, bool loop, float gain, int frames, int channels, int rate);
    void Tap(const float* samples, int frames, int channels);

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;
    Audio::AudioMixerGroup* _group = nullptr;

    State _state = State::Stopped;
    // In the clip's sample frames.
    double _position = 0;
    bool _positionSet = false;
    std::vector<OneShot> _oneShots;

    std::vector<float> _scratch;
    std::vector<float> _gather;
    std::vector<float> _tap;
    int _tapChannels = 0;
    std::size_t _tapNext = 0;
};

}  // namespace Engine
