/*
 * Holds the free functions of the tween API, which create sequences or pass requests by target or
 * id to the manager.
 */
#include "tween/tween.h"

#include "engine/exceptions.h"

namespace Tween {

SequencePtr NewSequence() {
    return Sequence::Create();
}

SequencePtr DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale) {
    // Checked before a sequence is made, so a refused call leaves none registered.
    if (!callback) throw System::ArgumentNullException("A delayed call needs a callback");
    auto sequence = NewSequence();
    sequence->AppendInterval(delay)->AppendCallback(std::move(callback))->SetUpdate(ignoreTimeScale);
    // The chain above ends in a base pointer, hence the separate variable.
    return sequence;
}

int KillTarget(const void* target, bool complete) {
    // Find may give null; with no manager there is nothing to kill, so the count is 0.
    auto* manager = TweenManager::Find();
    return manager ? manager->Kill(target, complete) : 0;
}

int CompleteTarget(const void* target) {
    auto* manager = TweenManager::Find();
    return manager ? manager->Complete(target) : 0;
}

int RewindTarget(const void* target) {
    auto* manager = TweenManager::Find();
    return manager ? manager->Rewind(target) : 0;
}

bool IsTweeningTarget(const void* target) {
    auto* manager = TweenManager::Find();
    return manager && manager->IsTweening(target);
}

int KillById(std::string_view id, bool complete) {
    auto* manager = TweenManager::Find();
    return manager ? manager->KillById(id, complete) : 0;
}

int KillAll(bool complete) {
    auto* manager = TweenManager::Find();
    return manager ? manager->KillAll(complete) : 0;
}

}  // namespace Tween
