#pragma once
// The pet's mouth while it speaks: each frame's voice loudness (0..1) opens the jaw ("JawOpen" on
// the face) and, smoothed, sets how far the talking animation shows; when the voice ends the jaw
// shuts and the talking fades out. The chat screen hands Follow's callback to the voice's play, or
// lets Speak do both. Main thread only.
#include <functional>
#include <memory>

#include "async/cancellation.h"
#include "async/task.h"
#include "pet/reactions/i_reactions_view.h"

namespace Game::Mooble::View::Reactions {

struct TalkingMouthSettings {
    float spectrumMultiplication = 2;     // jaw opening per unit of loudness
    float animationMultiplication = 500;  // talking level per unit of loudness
    float volumeThreshold = 0.00055f;     // below it the voice counts as silence
    float interpolationSpeed = 1;         // of the talking layer, per second
};

class TalkingMouth final : public std::enable_shared_from_this<TalkingMouth> {
  public:
    using LoudnessCallback = std::function<void(float)>;
    // Plays a voice, reporting its loudness once per frame to the callback it is given.
    using Voice = std::function<Async::Task<>(LoudnessCallback)>;

    using Settings = TalkingMouthSettings;

    explicit TalkingMouth(std::shared_ptr<IReactionsView> reactionsView, Settings settings = {});

    void OnLoudness(float volume, Async::CancellationToken token);
    // A callback for the voice's play; cancelling `token` fades the talking out.
    LoudnessCallback Follow(Async::CancellationToken token);
    // The jaw shut, the talking fading out.
    void Close();
    // Plays `voice` with the mouth following it, and closes the mouth however the play ends.
    Async::Task<> Speak(Voice voice, Async::CancellationToken token);

  private:
    std::shared_ptr<IReactionsView> _reactionsView;
    Settings _settings;
    float correctedVolume = 0;
};

}  // namespace Game::Mooble::View::Reactions
