#pragma once
// Making tweens. A new tween plays at once (from the next frame) under the current player loop's
// manager, with the default ease, and is killed when it completes unless auto-kill is off.
//
//   Tween::To(getter, setter, endValue, seconds)                 any value through two callables
//   Tween::To(object, getter, setter, endValue, seconds)         a member of an object held weakly
//                                                                 (the object is the tween's target)
//   Tween::NewSequence()                                          an empty sequence
//   Tween::Kill(target), Complete(target), Rewind(target), ...   every tween of a target
//
// Supported values: float, int, std::int64_t, the engine's vectors and colours (and any type with
// + - and * float), quaternions; others through a ValueTraits specialisation. Shakes and paths:
// "tween/shake_path.h".
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

#include "tween/curve_tweener.h"
#include "tween/ease.h"
#include "tween/engine_targets.h"
#include "tween/manager.h"
#include "tween/math_values.h"
#include "tween/sequence.h"
#include "tween/shake_path.h"
#include "tween/target.h"
#include "tween/tween_base.h"
#include "tween/tweener.h"

namespace Tween {

template <class Get>
using GetterValue = std::decay_t<std::invoke_result_t<Get&>>;

template <class H, class Get>
using MemberValue = std::decay_t<std::invoke_result_t<Get&, typename TargetTraits<std::decay_t<H>>::Object&>>;

template <class Get, class Set>
requires std::is_invocable_v<Get&> && std::is_invocable_v<Set&, GetterValue<Get>>
    std::shared_ptr<ValueTweener<GetterValue<Get>>> To(Get getter, Set setter,
                                                       std::type_identity_t<GetterValue<Get>> endValue,
                                                       float duration) {
    using T = GetterValue<Get>;
    return ValueTweener<T>::Create(std::function<T()>(std::move(getter)),
                                   std::function<void(T)>(std::move(setter)), std::move(endValue), duration);
}

// A property of an object held weakly: `getter` and `setter` take the object first (member
// functions such as &CanvasGroup::Alpha and &CanvasGroup::SetAlpha, or lambdas). Once the object
// is gone neither runs.
template <class T>
struct BoundProperty {
    std::function<T()> getter;
    std::function<void(T)> setter;
    TweenTarget target;
};

template <class T, class H, class Get, class Set>
BoundProperty<T> Bind(const H& object, Get getter, Set setter) {
    using Traits = TargetTraits<std::decay_t<H>>;
    auto held = Traits::Hold(object);
    if (!Traits::Resolve(held)) throw System::ArgumentNullException("A tween target is null");
    return BoundProperty<T>{[held, getter = std::move(getter)]() mutable -> T {
                                auto resolved = Traits::Resolve(held);
                                return resolved ? T(std::invoke(getter, *resolved)) : T{};
                            },
                            [held, setter = std::move(setter)](T value) mutable {
                                if (auto resolved = Traits::Resolve(held))
                                    std::invoke(setter, *resolved, std::move(value));
                            },
                            Traits::Target(object)};
}

// The object is the tween's target.
template <class H, class Get, class Set>
requires requires {
    typename TargetTraits<std::decay_t<H>>::Object;
}
std::shared_ptr<ValueTweener<MemberValue<H, Get>>> To(const H& object, Get getter, Set setter,
                                                      std::type_identity_t<MemberValue<H, Get>> endValue,
                                                      float duration) {
    using T = MemberValue<H, Get>;
    auto property = Bind<T>(object, std::move(getter), std::move(setter));
    auto tween = ValueTweener<T>::Create(std::move(property.getter), std::move(property.setter),
                                         std::move(endValue), duration);
    tween->SetTarget(std::move(property.target));
    return tween;
}

// A tween of a value of its own, from `from` to `to`, handing every step to `onUpdate`.
template <class T>
std::shared_ptr<ValueTweener<T>> Virtual(T from, T to, float duration, std::function<void(T)> onUpdate) {
    if (!onUpdate) throw System::ArgumentNullException("A virtual tween needs an update callback");
    auto value = std::make_shared<T>(from);
    return ValueTweener<T>::Create([value] { return *value; },
                                   [value, onUpdate = std::move(onUpdate)](T v) {
                                       *value = v;
                                       onUpdate(v);
                                   },
                                   std::move(to), duration);
}

SequencePtr NewSequence();

// Runs `callback` once `delay` seconds have passed (a sequence; kill it to call it off).
SequencePtr DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = false);

// Every tween of a target, tweens inside sequences excluded. No player loop: nothing to reach.
int KillTarget(const void* target, bool complete);
int CompleteTarget(const void* target);
int RewindTarget(const void* target);
bool IsTweeningTarget(const void* target);

template <class H>
int Kill(const H& target, bool complete = false) {
    return KillTarget(TargetKey(target), complete);
}
template <class H>
int Complete(const H& target) {
    return CompleteTarget(TargetKey(target));
}
template <class H>
int Rewind(const H& target) {
    return RewindTarget(TargetKey(target));
}
template <class H>
bool IsTweening(const H& target) {
    return IsTweeningTarget(TargetKey(target));
}
int KillById(std::string_view id, bool complete = false);
int KillAll(bool complete = false);

}  // namespace Tween
