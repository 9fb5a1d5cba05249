#include "assistant/command/disco_ball.h"

#include "engine/random.h"
#include "tween/transform_tweens.h"
#include "tween/tween.h"

namespace {

Engine::Ref<Engine::Transform> TransformOf(Engine::Component& component) {
    return Engine::Ref<Engine::Transform>(&component.Transform());
}

}  // namespace

void DiscoBall::Show() {
    _shown = true;
    if (_light) _light->SetEnabled(true);
    auto transform = TransformOf(*this);
    Tween::Kill(transform);
    transform->SetLocalPosition(_hiddenPosition);
    Engine::Ref<DiscoBall> self(this);
    Tween::DOLocalMove(transform, _shownPosition, animationTime)->OnComplete([self] {
        if (auto alive = self.Lock(); alive && alive->_shown) alive->PlayNextClip();
    });
}

void DiscoBall::Hide() {
    _shown = false;
    if (_light) _light->SetEnabled(false);
    auto transform = TransformOf(*this);
    Tween::Kill(transform);
    Tween::DOLocalMove(transform, _hiddenPosition, animationTime);
    if (_musicSource && _musicSource->IsPlaying()) {
        Tween::Kill(_musicSource);
        Engine::Ref<Engine::AudioSource> source = _musicSource;
        Tween::To(source, &Engine::AudioSource::Volume, &Engine::AudioSource::SetVolume, 0.0f, animationTime)
            ->OnComplete([source] {
                if (auto alive = source.Lock()) alive->Stop();
            });
    }
}

void DiscoBall::OnDestroy() {
    Tween::Kill(TransformOf(*this));
    if (_musicSource) Tween::Kill(_musicSource);
}

void DiscoBall::PlayNextClip() {
    if (!_musicSource || _musicClips.empty()) return;
    const int count = static_cast<int>(_musicClips.size());
    // One of the others, evenly.
    const bool skipLast = count > 1 && _lastClip >= 0;
    int next = Engine::Random::Range(0, skipLast ? count - 1 : count);
    if (skipLast && next >= _lastClip) ++next;
    _lastClip = next;
    if (_musicVolume < 0) _musicVolume = _musicSource->Volume();
    Tween::Kill(_musicSource);
    _musicSource->SetVolume(_musicVolume);
    _musicSource->SetClip(_musicClips[next]);
    _musicSource->Play();
}
