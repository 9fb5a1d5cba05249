#pragma once
// The one front through which the app makes the pet move: reactions to the customisation
// screens, generic reactions, named animations, random loops, talking, the jaw and blinking.
// Every call comes on the main thread.
#include <span>
#include <vector>

#include "async/cancellation.h"
#include "async/task.h"
#include "customization/customization_type.h"
#include "pet/reactions/animation_trigger_name.h"
#include "pet/reactions/reaction_type.h"

namespace Game::Mooble::View::Reactions {

class IReactionsView {
  public:
    virtual ~IReactionsView() = default;

    using CustomizationType = ::Game::Customization::CustomizationType;

    // Teeth: the face shows its teeth in a loop; any other part clears the face's loop.
    virtual Async::Task<> HandleCategoryOpen(CustomizationType type) = 0;
    // Teeth: the face's loop ends and the task waits for the mouth to close; others complete.
    virtual Async::Task<> HandleCategoryClose(CustomizationType type) = 0;
    virtual Async::Task<> HandleItemRemoved(CustomizationType type) = 0;
    virtual Async::Task<> HandleItemApplied(CustomizationType type) = 0;
    virtual Async::Task<> PlayAnimation(AnimationTriggerName triggerName, bool loop) = 0;
    // Both animators leave their loops; completes a frame later.
    virtual Async::Task<> StopLoop() = 0;
    // On the face animator only.
    virtual void SetFloat(AnimationParam param, float value) = 0;
    // Sets the trigger on both animators and completes when the state it leads to has played
    // once, or when `token` is cancelled.
    virtual Async::Task<> PlayTrigger(int trigger, Async::CancellationToken token, bool loop,
                                      int layerIndex) = 0;
    // `cancellationTokenSource` null: the view's current reaction source.
    virtual Async::Task<> PlayReactionAnimation(ReactionType reactionType,
                                                const Async::CancellationTokenSource* cancellationTokenSource,
                                                bool loop) = 0;
    virtual void ResetTrigger(int trigger) = 0;
    // Cuts the running reactions short, fades the talking out and returns to Idle.
    virtual Async::Task<> ForceStop() = 0;
    virtual bool CompareTriggerHash(int hash, int layer) const = 0;
    virtual bool CompareTriggerHashes(std::span<const int> hashes, int layer) const = 0;
    // Plays random picks of the names, looping each, until `token` or a ForceStop ends it.
    virtual Async::Task<> PlayRandomInLoop(std::vector<AnimationTriggerName> triggerNames,
                                           Async::CancellationToken token) = 0;
    // Moves the talking layer toward `weight` at `speed` per second; cancelling `token` fades it
    // out at 0.25 per second.
    virtual void SetTalkingLayerWeight(float weight, float speed, Async::CancellationToken token) = 0;
    virtual bool IsTalkingActive() const = 0;
    // A customisation reaction or reaction animation is running.
    virtual bool IsActive() const = 0;
    virtual const std::vector<AnimationTriggerName>& TalkingAnimationTriggers() const = 0;
    virtual const std::vector<int>& TalkingAnimationTriggerHashes() const = 0;
};

}  // namespace Game::Mooble::View::Reactions
