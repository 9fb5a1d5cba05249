/*
 * Turns the loudness of a voice into mouth movement. The jaw follows the raw volume, while the
 * talking layer's weight follows a smoothed level kept in correctedVolume between calls. Speak
 * hands the voice a loudness callback, awaits the playback and closes the mouth whether it ends or
 * throws.
 */
#include "pet/reactions/talking_mouth.h"

#include <exception>

namespace Game::Mooble::View::Reactions {

TalkingMouth::TalkingMouth(std::shared_ptr<IReactionsView> reactionsView, Settings settings)
    : _reactionsView(std::move(reactionsView)), _settings(settings) {}

void TalkingMouth::OnLoudness(float volume, Async::CancellationToken token) {
    _reactionsView->SetFloat(AnimationParam::JawOpen, _settings.spectrumMultiplication * volume);
    const float level =
        volume > _settings.volumeThreshold ? _settings.animationMultiplication * volume : 0.0f;
    // Averaging closes half the gap on each call: from rest, a steady level of 0.8 gives 0.4, 0.6,
    // 0.7. At or below the threshold the level is 0, so the weight halves instead of dropping at
    // once.
    correctedVolume = (level + correctedVolume) * 0.5f;
    if (!token.IsCancellationRequested())
        _reactionsView->SetTalkingLayerWeight(correctedVolume, _settings.interpolationSpeed, token);
}

TalkingMouth::LoudnessCallback TalkingMouth::Follow(Async::CancellationToken token) {
    return [self = shared_from_this(), token](float volume) { self->OnLoudness(volume, token); };
}

void TalkingMouth::Close() {
    correctedVolume = 0;
    _reactionsView->SetFloat(AnimationParam::JawOpen, 0);
    _reactionsView->SetTalkingLayerWeight(0, _settings.interpolationSpeed, {});
}

Async::Task<> TalkingMouth::Speak(Voice voice, Async::CancellationToken token) {
    auto self = shared_from_this();
    std::exception_ptr failure;
    try {
        auto follow = Follow(token);
        const auto playing = voice(std::move(follow));
        co_await playing;
    } catch (...) {
        failure = std::current_exception();
    }
    Close();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace Game::Mooble::View::Reactions
