/*
 * Declares the sound side of squishing: a player that owns the slap sources it makes, a manager
 * that holds the player together with the controller whose events report squishes, and an
 * installer that carries the scene's slap source and tuning values. Player and manager have
 * separate Initialize and Dispose steps, so construction and start-up are distinct phases. The
 * player's two handlers take the same SquishingEvent the controller's events carry.
 */
#pragma once
// The slap when the last squish of the body is released, at a random pitch.
#include <map>
#include <memory>
#include <vector>

#include "di/injection.h"
#include "di/installer.h"
#include "di/lifecycle.h"
#include "engine/audio/audio_source.h"
#include "engine/disposable.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "pet/squish/squishing_controller.h"

namespace Game::Squishing {

// Tuning of the squish sounds; nothing reads it yet.
class SquishingSoundConfig {
  public:
    float _triggerDist = 20, _dragSensitivity = 0, _magnitudeMax = 100, _magnitudeMin = 0,
          _pitchChangeSpeed = 0, _pitchMax = 2, _pitchMin = 0, _volumeChangeSpeed = 0, _volumeMin = 0.2f,
          _volumeMax = 1;

    float TriggerDist() const { return _triggerDist; }
    float DragSensitivity() const { return _dragSensitivity; }
    float MagnitudeMax() const { return _magnitudeMax; }
    float MagnitudeMin() const { return _magnitudeMin; }
    float PitchChangeSpeed() const { return _pitchChangeSpeed; }
    float PitchMax() const { return _pitchMax; }
    float PitchMin() const { return _pitchMin; }
    float VolumeChangeSpeed() const { return _volumeChangeSpeed; }
    float VolumeMin() const { return _volumeMin; }
    float VolumeMax() const { return _volumeMax; }
};

class SquishingSoundPlayer final : public Di::IInitializable, public System::IDisposable {
  public:
    // An array with static storage, because Di::Id takes it as a template argument and a string
    // literal cannot be one.
    static constexpr char SlapSourceId[] = "SquishingSlapAudioSource";
    // Bounds of the slap's random pitch, 0.5 either side of 1. They are compile-time constants,
    // separate from the config's _pitchMin and _pitchMax (0 and 2), so editing the config does not
    // move them.
    static constexpr float kMinPitch = 0.5f, kMaxPitch = 1.5f;
    using Inject = Di::Args<SquishingSoundConfig, Di::Id<Engine::AudioSource, SlapSourceId>>;
    SquishingSoundPlayer(std::shared_ptr<SquishingSoundConfig> soundConfig,
                         std::shared_ptr<Engine::AudioSource> slapSourceTemplate);

    void Initialize() override;
    // Destroys the sources it made.
    void Dispose() override;

    // Events carry a zero offsetDelta when a group starts or ends, so in both handlers only the
    // offset can tell how far the group is displaced.
    void HandleSquishingStart(SquishingEvent e);
    void HandleSquishingEnd(SquishingEvent e);
    const Engine::Ref<Engine::AudioSource>& SlapSource() const noexcept { return _slapSourceInstance; }

  private:
    void CreateSlapSource();

    std::shared_ptr<SquishingSoundConfig> _soundConfig;
    std::shared_ptr<Engine::AudioSource> _slapSourceTemplate;
    std::map<int, float> _groupsDeltasMap;
    Engine::Ref<Engine::AudioSource> _slapSourceInstance;
    std::vector<Engine::Ref<Engine::AudioSource>> _createdSources;
};

class SquishingSoundManager final : public Di::IInitializable, public System::IDisposable {
  public:
    using Inject = Di::Args<SquishingController, SquishingSoundPlayer>;
    // Only stores the two objects; nothing is hooked up to the controller's events at this point.
    SquishingSoundManager(std::shared_ptr<SquishingController> controller,
                          std::shared_ptr<SquishingSoundPlayer> player)
        : _controller(std::move(controller)), _player(std::move(player)) {}

    void Initialize() override;
    void Dispose() override;

  private:
    // Shared ownership keeps the controller, and with it the event objects, alive until this
    // manager is destroyed, so they still exist when Dispose runs.
    std::shared_ptr<SquishingController> _controller;
    std::shared_ptr<SquishingSoundPlayer> _player;
};

// After the squishing installer: the slap source (a scene object whose copies play) and the config.
class SquishingSoundInstaller final : public Engine::Behaviour, public Di::Installer {
  public:
    // Points at the player's own array instead of repeating the text, so the two ids cannot drift
    // apart.
    static constexpr const char* SlapSourceId = SquishingSoundPlayer::SlapSourceId;
    // Scene fields.
    Engine::Ref<Engine::AudioSource> _slapAudioSource;
    std::shared_ptr<SquishingSoundConfig> _soundConfig = std::make_shared<SquishingSoundConfig>();

    void InstallBindings(Di::Container& container) override;
};

}  // namespace Game::Squishing
