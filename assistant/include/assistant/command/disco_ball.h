#pragma once
// The dance's disco ball. Show lights it from dark to the template's intensity and lowers it by
// `offset` onto its resting place, with a tune other than the one the last dance played (the name
// is kept in the profile, so also across restarts); Hide dims it, lifts it away and fades its
// music out, all over `animationTime` seconds. The resting place and intensity are the ones the
// ball had at its first Show or Hide. Its parts are template fields; any of them may be absent.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "di/scene_loader.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/math/vector3.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/rendering/light.h"
#include "profile/saving/i_saving_service.h"

class DiscoBall final : public Engine::Behaviour, public Di::IInjectable {
  public:
    // The save package holding the name of the tune last chosen.
    static constexpr const char* PREVIOUS_CLIP_NAME = "PREVIOUS_CLIP_NAME";

    // The profile's save packages.
    void Inject(Di::Container& container) override;

    float AnimationTime() const noexcept { return animationTime; }

    // Template fields.
    void SetAnimationTime(float seconds) noexcept { animationTime = seconds; }
    void SetLight(Engine::Ref<Engine::Light> light) { ballLight = std::move(light); }
    void SetMusic(Engine::Ref<Engine::AudioSource> source,
                  std::vector<std::shared_ptr<Engine::AudioClip>> clips) {
        audioSource = std::move(source);
        audioClips = std::move(clips);
    }
    // The ball rests at its place and hides at its place minus `offset`.
    void SetOffset(Engine::Vector3 value) noexcept { offset = value; }

    void Show();
    void Hide();
    bool IsShown() const noexcept { return _shown; }

  protected:
    void OnDestroy() override;

  private:
    void RememberInitialValues();
    void KillTweens();
    void SetRandomClip();

    std::shared_ptr<Services::SavingService::ISavingService> savingService;
    std::optional<float> initialIntensity;
    std::optional<Engine::Vector3> initialPosition;
    Engine::Ref<Engine::AudioSource> audioSource;
    std::vector<std::shared_ptr<Engine::AudioClip>> audioClips;
    Engine::Ref<Engine::Light> ballLight;
    Engine::Vector3 offset{0, -2, 0};
    float animationTime = 2;
    std::shared_ptr<Services::SavingService::ISaveContainer<std::string>> previousClipName;
    bool _shown = false;
};
