#pragma once
// Destroying objects. Destroy is deferred to the end of the frame (the object stays usable until
// then); DestroyImmediate destroys at once. Destroying a game object destroys its subtree: first
// OnDisable of the active behaviours, then OnDestroy of the awoken components, parents before
// children, then the destroy tokens are cancelled and the WhenDestroyed listeners run, then the
// objects read as destroyed. A Transform cannot be destroyed on its own
// (System::InvalidOperationException). Destroyed and absent objects are ignored.
#include "engine/objects/object.h"
#include "engine/objects/ref.h"

namespace Engine {

void Destroy(Object& object);
void DestroyImmediate(Object& object);

template <class T>
void Destroy(const Ref<T>& object) {
    if (auto strong = object.Lock()) Destroy(*strong);
}
template <class T>
void DestroyImmediate(const Ref<T>& object) {
    if (auto strong = object.Lock()) DestroyImmediate(*strong);
}

}  // namespace Engine
