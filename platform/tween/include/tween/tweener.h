#pragma once
// Tweens of one value through a getter and a setter.
//
// The start value is read from the getter when the tween starts (after its delay), so tweens
// chained one after another continue from where the previous one left. A From tween instead
// fixes its start when From is called, and by default shows it at once. Relative tweens add the
// given end value to the start value. On completion the setter receives the end value exactly.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/exceptions.h"
#include "tween/tween_base.h"

namespace Tween {

// How values of a type are tweened. The default serves any type with +, - and * by a float
// (floats, the engine's vectors and colours); specialise for others (rotations, integers).
template <class T>
struct ValueTraits {
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
    static T Add(const T& a, const T& b) { return a + b; }
    static T Difference(const T& from, const T& to) { return to - from; }
    // `start` moved on by `loops` times `change` (incremental loops).
    static T Advance(const T& start, const T& change, std::int64_t loops) {
        return start + change * static_cast<float>(loops);
    }
};

// Whole numbers land on the nearest value (halves away from zero).
template <class T>
requires std::is_integral_v<T>
struct ValueTraits<T> {
    static T Lerp(T a, T b, float t) {
        return static_cast<T>(a + std::llround(static_cast<double>(b - a) * static_cast<double>(t)));
    }
    static T Add(T a, T b) { return a + b; }
    static T Difference(T from, T to) { return to - from; }
    static T Advance(T start, T change, std::int64_t loops) { return static_cast<T>(start + change * loops); }
};

// A value tween of any type; `ValueTweener<T>` adds what depends on the type.
class Tweener : public TweenBase {
  protected:
    Tweener() = default;
};

using TweenerPtr = std::shared_ptr<Tweener>;

template <class T>
class ValueTweener final : public TweenOf<ValueTweener<T>, Tweener> {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    static std::shared_ptr<ValueTweener> Create(Getter getter, Setter setter, T endValue, float duration) {
        if (!getter || !setter) throw System::ArgumentNullException("A tween needs a getter and a setter");
        if (!(duration >= 0))
            throw System::ArgumentOutOfRangeException("Tween duration must not be negative");
        std::shared_ptr<ValueTweener> tween(
            new ValueTweener(std::move(getter), std::move(setter), std::move(endValue)));
        tween->SetLoopDuration(duration);
        TweenBase::Register(tween);
        return tween;
    }

    // The end value counts from the start value.
    std::shared_ptr<ValueTweener> SetRelative(bool isRelative = true) {
        _relative = isRelative;
        return Handle();
    }

    // Plays from the given end value to the current value; the start shows at once.
    std::shared_ptr<ValueTweener> From(bool isRelative = false) {
        T current = _getter();
        return SetFrom(isRelative ? Traits::Add(current, _endGiven) : _endGiven, current, true);
    }
    // Plays from `fromValue` to the end value; `setImmediately` shows the start at once rather
    // than when the tween starts.
    std::shared_ptr<ValueTweener> From(T fromValue, bool setImmediately = true, bool isRelative = false) {
        T end = _relative ? Traits::Add(_getter(), _endGiven) : _endGiven;
        return SetFrom(isRelative ? Traits::Add(_getter(), fromValue) : std::move(fromValue), std::move(end),
                       setImmediately);
    }

    const T& StartValue() const { return _start; }
    const T& EndValue() const { return _end; }

  private:
    using Traits = ValueTraits<T>;

    ValueTweener(Getter getter, Setter setter, T endValue)
        : _getter(std::move(getter)),
          _setter(std::move(setter)),
          _endGiven(endValue),
          _start(endValue),
          _end(endValue) {}

    std::shared_ptr<ValueTweener> Handle() {
        return std::static_pointer_cast<ValueTweener>(this->shared_from_this());
    }

    std::shared_ptr<ValueTweener> SetFrom(T start, T end, bool setImmediately) {
        if (this->HasStarted())
            throw System::InvalidOperationException("From cannot change a tween that has started");
        _start = std::move(start);
        _end = std::move(end);
        _change = Traits::Difference(_start, _end);
        _fromSet = true;
        if (setImmediately && this->TargetAlive()) _setter(_start);
        return Handle();
    }

    void Startup() override {
        if (_fromSet) return;
        _start = _getter();
        _end = _relative ? Traits::Add(_start, _endGiven) : _endGiven;
        _change = Traits::Difference(_start, _end);
    }

    bool RenderSegment(std::int64_t loop, double, double to, bool, std::uint64_t) override {
        if (!this->TargetAlive()) return true;
        const double duration = this->LoopDuration();
        float t = duration > 0 ? static_cast<float>(to / duration) : 1.0f;
        const LoopType loopType = this->LoopKind();
        if (loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
        const float eased = this->EaseAt(t);
        if (loopType == LoopType::Incremental && loop > 0) {
            T a = Traits::Advance(_start, _change, loop);
            T b = Traits::Advance(_start, _change, loop + 1);
            _setter(eased == 0 ? a : eased == 1 ? b : Traits::Lerp(a, b, eased));
        } else {
            _setter(eased == 0 ? _start : eased == 1 ? _end : Traits::Lerp(_start, _end, eased));
        }
        return true;
    }

    Getter _getter;
    Setter _setter;
    T _endGiven;
    T _start;
    T _end;
    T _change{};
    bool _relative = false;
    bool _fromSet = false;
};

}  // namespace Tween
