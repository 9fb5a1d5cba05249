#pragma once
// The dance's disco ball. Show lights it and moves it from its hidden to its shown place over
// `animationTime` seconds, then plays a random music clip other than the last one; Hide puts the
// light out and, over the same time, moves it back and fades the music out. Its parts are
// template fields; any of them may be absent.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/math/vector3.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/rendering/light.h"

class DiscoBall final : public Engine::Behaviour {
  public:
    float AnimationTime() const noexcept { return animationTime; }
    void SetAnimationTime(float seconds) noexcept { animationTime = seconds; }
    void SetLight(Engine::Ref<Engine::Light> light) { _light = std::move(light); }
    void SetMusic(Engine::Ref<Engine::AudioSource> source,
                  std::vector<std::shared_ptr<Engine::AudioClip>> clips) {
        _musicSource = std::move(source);
        _musicClips = std::move(clips);
    }
    // Local positions under the anchor.
    void SetPlaces(Engine::Vector3 hidden, Engine::Vector3 shown) noexcept {
        _hiddenPosition = hidden;
        _shownPosition = shown;
    }

    void Show();
    void Hide();
    bool IsShown() const noexcept { return _shown; }

  protected:
    void OnDestroy() override;

  private:
    void PlayNextClip();

    float animationTime = 1;
    Engine::Ref<Engine::Light> _light;
    Engine::Ref<Engine::AudioSource> _musicSource;
    std::vector<std::shared_ptr<Engine::AudioClip>> _musicClips;
    int _lastClip = -1;
    float _musicVolume = -1;
    Engine::Vector3 _hiddenPosition{0, 3, 0};
    Engine::Vector3 _shownPosition{0, 0, 0};
    bool _shown = false;
};
