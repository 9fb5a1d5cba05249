#pragma once
// Engine objects as tween targets: held through Engine::Ref, so a destroyed object (still in
// memory while something holds it) counts as gone. Every handle to one object, whatever its
// static type, names the same target.
#include <memory>
#include <type_traits>

#include "engine/objects/object.h"
#include "engine/objects/ref.h"
#include "tween/target.h"

namespace Tween {

template <class T>
struct TargetTraits<Engine::Ref<T>> {
    using Object = T;
    static Engine::Ref<T> Hold(const Engine::Ref<T>& object) { return object; }
    static std::shared_ptr<T> Resolve(const Engine::Ref<T>& held) { return held.Lock(); }
    static TweenTarget Target(const Engine::Ref<T>& object) {
        auto strong = object.Lock();
        const void* key = strong ? static_cast<const Engine::Object*>(strong.get()) : nullptr;
        return TweenTarget(key, [object] { return object.IsAlive(); });
    }
};

template <class T>
requires std::is_base_of_v<Engine::Object, T>
struct TargetTraits<T*> : TargetTraits<Engine::Ref<T>> {
    static Engine::Ref<T> Hold(T* object) { return Engine::Ref<T>(object); }
    static TweenTarget Target(T* object) {
        return TargetTraits<Engine::Ref<T>>::Target(Engine::Ref<T>(object));
    }
};

template <class T>
requires std::is_base_of_v<Engine::Object, T>
struct TargetTraits<std::shared_ptr<T>> : TargetTraits<Engine::Ref<T>> {
    static Engine::Ref<T> Hold(const std::shared_ptr<T>& object) { return Engine::Ref<T>(object); }
    static TweenTarget Target(const std::shared_ptr<T>& object) {
        return TargetTraits<Engine::Ref<T>>::Target(Engine::Ref<T>(object));
    }
};

}  // namespace Tween
