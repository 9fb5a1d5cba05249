/*
 * Moves the disco ball between a hidden place and its resting place while fading its light and
 * music. Show and Hide both capture the resting values first, then kill running tweens, so either
 * can interrupt the other. Hide destroys nothing: the owner has to wait for the animation time
 * before removing the ball.
 */
#include "assistant/command/disco_ball.h"

#include "di/container.h"
#include "engine/random.h"
#include "tween/transform_tweens.h"
#include "tween/tween.h"

namespace {

Engine::Ref<Engine::Transform> TransformOf(Engine::Component& component) {
    return Engine::Ref<Engine::Transform>(&component.Transform());
}

void TweenIntensity(const Engine::Ref<Engine::Light>& light, float intensity, float duration) {
    Tween::To(light, &Engine::Light::Intensity, &Engine::Light::SetIntensity, intensity, duration);
}

void TweenVolume(const Engine::Ref<Engine::AudioSource>& source, float volume, float duration) {
    Tween::To(source, &Engine::AudioSource::Volume, &Engine::AudioSource::SetVolume, volume, duration);
}

}  // namespace

void DiscoBall::Inject(Di::Container& container) {
    savingService = container.Resolve<Services::SavingService::ISavingService>();
}

void DiscoBall::Show() {
    _shown = true;
    // Must precede the changes below, which overwrite the very intensity and position being
    // remembered.
    RememberInitialValues();
    KillTweens();
    if (ballLight) {
        ballLight->SetEnabled(true);
        ballLight->SetIntensity(0);
        TweenIntensity(ballLight, *initialIntensity, animationTime);
    }
    // From the hidden place even when a Hide is still under way, so the ball always lands at rest.
    auto transform = TransformOf(*this);
    // The hidden place is rest minus offset: with rest height 3 and offset height -5 the ball
    // starts at 8 and travels to 3.
    transform->SetPosition(*initialPosition - offset);
    Tween::DOMove(transform, *initialPosition, animationTime);
    // Read before SetRandomClip, which uses it both to avoid the last tune and to store the new
    // one.
    if (savingService) previousClipName = savingService->GetPackage<std::string>(PREVIOUS_CLIP_NAME, "");
    SetRandomClip();
}

void DiscoBall::Hide() {
    _shown = false;
    // Needed here too, since Hide may be called without an earlier Show and dereferences
    // initialPosition.
    RememberInitialValues();
    KillTweens();
    if (ballLight) TweenIntensity(ballLight, 0, animationTime);
    Tween::DOMove(TransformOf(*this), *initialPosition - offset, animationTime);
    // Faded out, not stopped: the ball is destroyed once the fade is over.
    if (audioSource) TweenVolume(audioSource, 0, animationTime);
}

// Stops the tweens from driving a ball that no longer exists.
void DiscoBall::OnDestroy() {
    KillTweens();
}

// Captures each value once only. A later call may come in mid-animation, when the ball is half-way
// and its light half-faded, and must not take that for the resting state.
void DiscoBall::RememberInitialValues() {
    if (!initialIntensity) initialIntensity = ballLight ? ballLight->Intensity() : 0.0f;
    if (!initialPosition) initialPosition = Transform().Position();
}

void DiscoBall::KillTweens() {
    Tween::Kill(TransformOf(*this));
    if (ballLight) Tween::Kill(ballLight);
    if (audioSource) Tween::Kill(audioSource);
}

void DiscoBall::SetRandomClip() {
    if (!audioSource || audioClips.empty()) return;
    const std::string previous = previousClipName ? previousClipName->Item() : std::string();
    // Holds the tunes not named like the last one: with A, B, C and B played last, A and C remain
    // and the index is 0 or 1. The pick relies on the upper bound of Range being exclusive.
    std::vector<std::shared_ptr<Engine::AudioClip>> candidates;
    for (const auto& clip : audioClips)
        if (clip && clip->Name() != previous) candidates.push_back(clip);
    // A single tune (or only tunes of the last one's name) plays again rather than none at all.
    if (candidates.empty())
        for (const auto& clip : audioClips)
            if (clip) candidates.push_back(clip);
    if (candidates.empty()) return;
    const auto& chosen =
        candidates[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())))];
    // Stored through the saving package, so a ball created for a later dance can avoid this tune
    // too.
    if (previousClipName) previousClipName->SetItem(chosen->Name());
    audioSource->SetClip(chosen);
    // Silenced before Play so that the tune fades in rather than starting at its old volume.
    audioSource->SetVolume(0);
    TweenVolume(audioSource, 1, animationTime);
    audioSource->Play();
}
