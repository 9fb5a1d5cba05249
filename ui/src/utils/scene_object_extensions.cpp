/*
 * Waits until a game object's active state equals the wanted value, checking in the Update phase
 * of the player loop and passing the caller's token to the wait.
 */
#include "ui/utils/scene_object_extensions.h"

#include "async/waits.h"

namespace Utils {

Async::Task<> SceneObjectExtensions::AwaitStateActive(Engine::Ref<Engine::GameObject> object, bool value,
                                                      Async::CancellationToken token) {
    // Looks at the object's own flag, whatever its parents' state.
    return Async::WaitUntil([object, value] { return object->ActiveSelf() == value; },
                            Async::PlayerLoopTiming::Update, std::move(token));
}

Async::Task<> SceneObjectExtensions::AwaitStateActiveInHierarchy(Engine::Ref<Engine::GameObject> object,
                                                                 bool value, Async::CancellationToken token) {
    // Here an inactive parent makes the object count as inactive too.
    return Async::WaitUntil([object, value] { return object->ActiveInHierarchy() == value; },
                            Async::PlayerLoopTiming::Update, std::move(token));
}

}  // namespace Utils
