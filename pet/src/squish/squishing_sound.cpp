/*
 * Plays a slap at a random pitch when the last held group is released. The manager connects the
 * controller's start and end events to the player, which tracks the held groups and plays through
 * its own copy of a template source. The installer binds the template, the config and both
 * objects.
 */
#include "pet/squish/squishing_sound.h"

#include "di/container.h"
#include "engine/objects/destroy.h"
#include "engine/objects/game_object.h"
#include "engine/objects/instantiate.h"
#include "engine/random.h"

namespace Game::Squishing {

SquishingSoundPlayer::SquishingSoundPlayer(std::shared_ptr<SquishingSoundConfig> soundConfig,
                                           std::shared_ptr<Engine::AudioSource> slapSourceTemplate)
    : _soundConfig(std::move(soundConfig)), _slapSourceTemplate(std::move(slapSourceTemplate)) {}

void SquishingSoundPlayer::CreateSlapSource() {
    auto& original = _slapSourceTemplate->GameObject();
    const auto parent = original.Transform().Parent();
    // The copy goes under the template's parent, or to the top level if it has none.
    auto copy = Engine::Instantiate(original, parent ? parent.Get() : nullptr);
    _slapSourceInstance = copy->GetComponent<Engine::AudioSource>();
    _createdSources.push_back(_slapSourceInstance);
}

void SquishingSoundPlayer::Initialize() {
    CreateSlapSource();
}

void SquishingSoundPlayer::Dispose() {
    // Sources that are already gone fail to lock and are skipped.
    for (const auto& source : _createdSources)
        if (auto alive = source.Lock()) Engine::Destroy(alive->GameObject());
    _createdSources.clear();
}

void SquishingSoundPlayer::HandleSquishingStart(SquishingEvent e) {
    // The key marks the group as held; HandleSquishingEnd tests whether any keys are left.
    _groupsDeltasMap[e.verticesGroupId] = 0;
}

void SquishingSoundPlayer::HandleSquishingEnd(SquishingEvent e) {
    _groupsDeltasMap.erase(e.verticesGroupId);
    // With groups 4 and 5 held, the end of 4 is silent and the end of 5 plays the slap.
    if (!_groupsDeltasMap.empty()) return;
    // The instance can be destroyed from outside between squishes, so a lost one is replaced
    // before use.
    if (!_slapSourceInstance.Lock()) CreateSlapSource();
    auto source = _slapSourceInstance.Lock();
    source->SetPitch(Engine::Random::Range(kMinPitch, kMaxPitch));
    source->Play();
}

void SquishingSoundManager::Initialize() {
    _controller->OnSquishingStart().AddListener({_player.get(), &SquishingSoundPlayer::HandleSquishingStart});
    _controller->OnSquishingEnd().AddListener({_player.get(), &SquishingSoundPlayer::HandleSquishingEnd});
}

void SquishingSoundManager::Dispose() {
    // A listener is matched by its object and method, so these pairs must mirror the ones added in
    // Initialize.
    _controller->OnSquishingStart().RemoveListener(
        {_player.get(), &SquishingSoundPlayer::HandleSquishingStart});
    _controller->OnSquishingEnd().RemoveListener({_player.get(), &SquishingSoundPlayer::HandleSquishingEnd});
}

void SquishingSoundInstaller::InstallBindings(Di::Container& container) {
    container.Bind<Engine::AudioSource>().WithId(SlapSourceId).FromInstance(_slapAudioSource.Lock());
    container.Bind<SquishingSoundConfig>().FromInstance(_soundConfig);
    container.BindInterfacesAndSelfTo<SquishingSoundPlayer>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<SquishingSoundManager>().AsSingle().NonLazy();
}

}  // namespace Game::Squishing
