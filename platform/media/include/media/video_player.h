#pragma once
// The engine's video player: plays a VideoClip (an MP4 file) into a texture, shown on an optional
// raw image, with its sound through an optional audio source.
//
// Decoding runs on a worker thread a few frames ahead; frames are uploaded on the main thread in
// Update, on the loop's scaled clock. A frame is shown once playback time reaches it; while the
// next frame is not decoded yet, playback time waits for it, so what shows at a given playback
// time never depends on the machine's speed. A clip that cannot be played ends playback, logs one
// error naming the clip and leaves the reason in LastError.
#include <memory>
#include <string>

#include "engine/assets/video_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/rendering/texture_2d.h"
#include "engine/ui/image.h"

namespace Media {

class VideoPlayer final : public Engine::Behaviour {
  public:
    VideoPlayer();
    ~VideoPlayer() override;

    // Play when enabled (or when a clip is set while enabled), and start over at the end.
    bool playOnAwake = true;
    bool isLooping = false;
    Engine::Ref<Engine::UI::RawImage> targetImage;
    Engine::Ref<Engine::AudioSource> audioOutput;

    const std::shared_ptr<Engine::VideoClip>& Clip() const { return _clip; }
    // Stops what plays; plays the new clip at once when playOnAwake and enabled.
    void SetClip(std::shared_ptr<Engine::VideoClip> clip);

    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    // Playback time in seconds.
    double Time() const { return _time; }
    // The frame shown; none before the first frame of a clip.
    const std::shared_ptr<Engine::Texture2D>& Texture() const { return _texture; }
    const std::string& LastError() const { return _lastError; }

    class Worker;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Fail(const std::string& why);
    void StartSound();

    std::shared_ptr<Engine::VideoClip> _clip;
    std::shared_ptr<Worker> _worker;
    std::shared_ptr<Engine::Texture2D> _texture;
    std::string _lastError;
    double _time = 0;
    bool _playing = false;
    bool _soundStarted = false;
};

}  // namespace Media
