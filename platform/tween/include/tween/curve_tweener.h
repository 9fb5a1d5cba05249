#pragma once
// A tween whose values follow a curve made from the start value when the tween starts: shakes,
// paths. The curve maps the eased fraction to a value; it must give the end value at 1.
// Incremental loops play like restarting ones.
#include <functional>
#include <memory>

#include "engine/exceptions.h"
#include "tween/tweener.h"

namespace Tween {

template <class T>
class CurveTweener final : public TweenOf<CurveTweener<T>, Tweener> {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    using Curve = std::function<T(float)>;
    using MakeCurve = std::function<Curve(const T& start)>;

    static std::shared_ptr<CurveTweener> Create(Getter getter, Setter setter, MakeCurve makeCurve,
                                                float duration) {
        if (!getter || !setter || !makeCurve)
            throw System::ArgumentNullException("A tween needs a getter and a setter");
        if (!(duration >= 0))
            throw System::ArgumentOutOfRangeException("Tween duration must not be negative");
        std::shared_ptr<CurveTweener> tween(
            new CurveTweener(std::move(getter), std::move(setter), std::move(makeCurve)));
        tween->SetLoopDuration(duration);
        TweenBase::Register(tween);
        return tween;
    }

  private:
    CurveTweener(Getter getter, Setter setter, MakeCurve makeCurve)
        : _getter(std::move(getter)), _setter(std::move(setter)), _makeCurve(std::move(makeCurve)) {}

    void Startup() override { _curve = _makeCurve(_getter()); }

    bool RenderSegment(std::int64_t loop, double, double to, bool, std::uint64_t) override {
        if (!this->TargetAlive() || !_curve) return true;
        const double duration = this->LoopDuration();
        float t = duration > 0 ? static_cast<float>(to / duration) : 1.0f;
        if (this->LoopKind() == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
        _setter(_curve(this->EaseAt(t)));
        return true;
    }

    Getter _getter;
    Setter _setter;
    MakeCurve _makeCurve;
    Curve _curve;
};

}  // namespace Tween
