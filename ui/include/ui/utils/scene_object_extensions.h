#pragma once
// Waiting for an object to show or hide from a flow.
#include "async/cancellation.h"
#include "async/task.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"

namespace Utils {

class SceneObjectExtensions {
  public:
    // Checks once a frame in the update phase, from the next frame on (an object already in the
    // wanted state still completes a frame later), and completes at the first check that holds.
    // Cancelling ends the wait as cancelled; an object destroyed meanwhile faults it with
    // Engine::MissingReferenceException.
    static Async::Task<> AwaitStateActive(Engine::Ref<Engine::GameObject> object, bool value,
                                          Async::CancellationToken token = {});
    // The same for the state in the hierarchy (the object and all its parents active).
    static Async::Task<> AwaitStateActiveInHierarchy(Engine::Ref<Engine::GameObject> object, bool value,
                                                     Async::CancellationToken token = {});
};

}  // namespace Utils
