#pragma once
// Sound levels of the app's master mixer, 0 (silent) to 1 (full volume).
namespace Services::Audio {

class IAudioService {
  public:
    virtual ~IAudioService() = default;
    virtual void SetMusicLevel(float level) = 0;
    virtual void SetSFXLevel(float level) = 0;
};

}  // namespace Services::Audio
