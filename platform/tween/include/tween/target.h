#pragma once
// What a tween animates: an identity (for killing every tween of an object) and, for objects
// whose life the tween must not extend, a liveness test. A tween never touches a dead target.
#include <functional>
#include <memory>
#include <type_traits>

namespace Tween {

template <class H>
struct TargetTraits;

class TweenTarget {
  public:
    TweenTarget() = default;
    // An identity only: the caller keeps the object alive for as long as the tween runs.
    TweenTarget(const void* key) : _key(key) {}
    TweenTarget(const void* key, std::function<bool()> isAlive) : _key(key), _isAlive(std::move(isAlive)) {}
    // Any handle with TargetTraits: shared pointers and engine object references are held weakly.
    template <class H>
    requires(!std::is_same_v<std::decay_t<H>, TweenTarget> &&
             requires(const H& h) { TargetTraits<std::decay_t<H>>::Target(h); }) TweenTarget(const H& handle)
        : TweenTarget(TargetTraits<std::decay_t<H>>::Target(handle)) {}

    const void* Key() const { return _key; }
    bool IsAlive() const { return !_isAlive || _isAlive(); }
    explicit operator bool() const { return _key != nullptr; }

  private:
    const void* _key = nullptr;
    std::function<bool()> _isAlive;
};

// How a handle to an animated object is held by a tween and reached again at each step.
// Specialise for other handle kinds (engine object references) beside their type:
//   using Object = …;                       the animated type
//   static Held Hold(const H&);             what the tween keeps
//   static P Resolve(const Held&);          pointer-like, null once the object is gone
//   static TweenTarget Target(const H&);    identity and liveness
template <class T>
struct TargetTraits<T*> {
    using Object = T;
    static T* Hold(T* object) { return object; }
    static T* Resolve(T* held) { return held; }
    static TweenTarget Target(T* object) { return TweenTarget(static_cast<const void*>(object)); }
};

template <class T>
struct TargetTraits<std::shared_ptr<T>> {
    using Object = T;
    static std::weak_ptr<T> Hold(const std::shared_ptr<T>& object) { return object; }
    static std::shared_ptr<T> Resolve(const std::weak_ptr<T>& held) { return held.lock(); }
    static TweenTarget Target(const std::shared_ptr<T>& object) {
        return TweenTarget(object.get(), [weak = std::weak_ptr<T>(object)] { return !weak.expired(); });
    }
};

template <>
struct TargetTraits<TweenTarget> {
    static TweenTarget Target(const TweenTarget& target) { return target; }
};

template <class H>
const void* TargetKey(const H& handle) {
    return TargetTraits<std::decay_t<H>>::Target(handle).Key();
}

}  // namespace Tween
