#pragma once
// Drives the pet's face and body animators. Layer 0 carries the reactions; layer 1 the talking,
// which loops for the view's whole life and shows through the layer's weight. Three loops run
// from construction to Dispose: the talking-layer weight follows its target every frame, the
// talking animation picks a new talk when the current one has played, and the face blinks every
// 3 s unless a reaction is running.
//
// Several reactions may overlap: each customisation reaction keeps the token it started with and
// only ForceStop cancels the current one. A list with no candidate plays nothing: the animation
// that is playing goes on and the call completes.
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "async/cancellation.h"
#include "async/task.h"
#include "di/injection.h"
#include "engine/animation/animator.h"
#include "engine/disposable.h"
#include "engine/objects/ref.h"
#include "pet/reactions/i_reactions_view.h"
#include "pet/reactions/reactions_settings.h"

namespace Game::Mooble::View::Reactions {

class ReactionsView final : public IReactionsView, public System::IDisposable {
  public:
    static constexpr float CloseDelaySeconds = 0.5f;
    static constexpr float MinBlinkInterval = 3.0f;
    static constexpr float MaxBlinkInterval = 3.0f;

    using Inject =
        Di::Args<Di::Id<Engine::Animator, "Body">, Di::Id<Engine::Animator, "Face">, ReactionsSettings>;
    using Interfaces = Di::Interfaces<IReactionsView>;

    // Throws System::ArgumentException when the settings list a part or a reaction type twice.
    ReactionsView(std::shared_ptr<Engine::Animator> body, std::shared_ptr<Engine::Animator> face,
                  std::shared_ptr<ReactionsSettings> reactionsSettings);
    ~ReactionsView() override;

    Async::Task<> HandleCategoryOpen(CustomizationType type) override;
    Async::Task<> HandleCategoryClose(CustomizationType type) override;
    Async::Task<> HandleItemRemoved(CustomizationType type) override;
    Async::Task<> HandleItemApplied(CustomizationType type) override;
    Async::Task<> PlayAnimation(AnimationTriggerName triggerName, bool loop) override;
    Async::Task<> StopLoop() override;
    void SetFloat(AnimationParam param, float value) override;
    Async::Task<> PlayTrigger(int trigger, Async::CancellationToken token, bool loop,
                              int layerIndex) override;
    Async::Task<> PlayReactionAnimation(ReactionType reactionType,
                                        const Async::CancellationTokenSource* cancellationTokenSource,
                                        bool loop) override;
    void ResetTrigger(int trigger) override;
    Async::Task<> ForceStop() override;
    bool CompareTriggerHash(int hash, int layer) const override;
    bool CompareTriggerHashes(std::span<const int> hashes, int layer) const override;
    Async::Task<> PlayRandomInLoop(std::vector<AnimationTriggerName> triggerNames,
                                   Async::CancellationToken token) override;
    void SetTalkingLayerWeight(float weight, float speed, Async::CancellationToken token) override;
    bool IsTalkingActive() const override;
    bool IsActive() const override { return _isActive; }
    const std::vector<AnimationTriggerName>& TalkingAnimationTriggers() const override {
        return _talkingAnimationTriggers;
    }
    const std::vector<int>& TalkingAnimationTriggerHashes() const override {
        return _talkingAnimationTriggerHashes;
    }

    // Ends the three loops; a running reaction goes on to its end.
    void Dispose() override;

  private:
    using HashesByPart = std::map<CustomizationType, TriggerHashes>;

    Async::Task<> HandleCustomizationReaction(CustomizationType type, const HashesByPart& hashes);
    // A random entry other than the last one chosen, unless it is the only one; none from an
    // empty list.
    std::optional<int> GetRandomNonRepeatedTriggerHash(const TriggerHashes& triggers);
    // Waits for the state the trigger just set on `layer` leads to, as long as the longer of the
    // two animators' states; true when `token` ended it.
    Async::Task<bool> WaitTriggeredState(int layer, Async::CancellationToken token);
    void SetBoolOnBoth(int id, bool value);
    Async::Task<> StartIntervalBlinking();
    Async::Task<> PlayTalkingAnimation();
    Async::Task<> InterpolateTalkingLayerWeight();

    Engine::Ref<Engine::Animator> _face, _body;
    HashesByPart _applyAnimationHashes;
    HashesByPart _removeAnimationHashes;
    std::map<ReactionType, TriggerHashes> _reactionAnimationHashes;
    int _lastAnimationHash = -1;
    Async::CancellationTokenSource _blinkCancellationTokenSource;
    Async::CancellationTokenSource _animationCancellationTokenSource;
    Async::CancellationTokenSource _setTalkingWeightCTS;
    Async::CancellationTokenSource _talkingAnimationCTS;
    // Cancelled when the view goes, so that no wait resumes into a destroyed view.
    Async::CancellationTokenSource _alive;
    std::map<int, int> _currentTriggerHashByLayer;
    float _currentTalkingWeight = 0;
    float _targetTalkingLayerWeight = 0;
    float _interpolateTalkingWeightSpeed = 0;
    // One fade-out registration per token handed to SetTalkingLayerWeight, which is called every
    // frame while the pet talks.
    std::vector<std::pair<Async::CancellationToken, Async::CancellationTokenRegistration>> _talkingFades;
    bool _isActive = false;
    bool _disposed = false;
    std::vector<AnimationTriggerName> _talkingAnimationTriggers;
    std::vector<int> _talkingAnimationTriggerHashes;
};

}  // namespace Game::Mooble::View::Reactions
