#pragma once
// Counting a 64-bit number (a score, a token balance) with a tween. The count never shows a value
// beyond its start or end (an overshooting ease shows the end instead) and, with a grade, moves in
// whole steps of the grade from the value shown last until it is within one grade of the end.
#include <cstdint>
#include <functional>

#include "tween/sequence.h"

namespace Utils {

class LongTweenExtensions {
  public:
    using Getter = std::function<std::int64_t()>;
    using Setter = std::function<void(std::int64_t)>;

    // A tween from the getter's value to `endValue` over `duration` seconds with the default ease,
    // inside a new sequence that holds only it (the caller eases, plays or joins the sequence).
    // The setter gets `endValue` exactly when it completes. Throws
    // System::ArgumentOutOfRangeException for a grade below 1.
    static Tween::SequencePtr To(Getter getter, Setter setter, std::int64_t endValue, float duration,
                                 int grade);
    static Tween::SequencePtr To(Getter getter, Setter setter, std::int64_t endValue, float duration);
};

// The name the counters of the app know it by.
using TweenUtils = LongTweenExtensions;

}  // namespace Utils
