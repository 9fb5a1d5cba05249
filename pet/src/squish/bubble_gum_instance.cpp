/*
 * Fires an animator trigger and returns a task that lasts as long as the state being left, or ends
 * early on cancellation. PlayAnimation hashes the name and goes through PlayTrigger without a
 * token.
 */
#include "pet/squish/bubble_gum_instance.h"

#include "async/suppress.h"
#include "async/waits.h"

namespace Game::Squishing {

Async::Task<> BubbleGumInstance::PlayAnimation(Mooble::View::Reactions::AnimationTriggerName triggerName,
                                               bool loop) {
    return PlayTrigger(Mooble::View::Reactions::TriggerHash(triggerName), Async::CancellationToken::None(),
                       loop);
}

Async::Task<> BubbleGumInstance::PlayTrigger(int trigger, Async::CancellationToken token, bool loop) {
    auto& body = *animator.Lock();
    body.SetTrigger(trigger);
    body.SetBool("Loop", loop);
    // The trigger acts at the animator's next update: this is the state being left.
    const float length = body.GetCurrentAnimatorStateInfo(0).Length();
    // Either the caller's token or the object's destruction ends the wait. The cancellation is
    // swallowed, so whoever awaits this sees a normal finish.
    auto stop = Async::CancellationTokenSource::CreateLinkedTokenSource(token, DestroyCancellationToken());
    co_await Async::SuppressCancellationThrow(
        Async::DelaySeconds(length, false, Async::PlayerLoopTiming::Update, stop.Token()));
}

}  // namespace Game::Squishing
