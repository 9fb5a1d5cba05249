/*
 * Builds tweens for 64-bit counters, optionally advancing in whole steps of a grade. Both
 * overloads end in CountTo, which wraps the caller's setter in a filter and returns the tween
 * inside its own sequence.
 */
#include "ui/utils/long_tween_extensions.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/exceptions.h"
#include "tween/tween.h"

namespace Utils {

namespace {

Tween::SequencePtr CountTo(LongTweenExtensions::Getter getter, LongTweenExtensions::Setter setter,
                           std::int64_t endValue, float duration, std::optional<std::int64_t> grade) {
    if (!getter || !setter)
        throw System::ArgumentNullException("A counter tween needs a getter and a setter");
    // Read when the tween is built, so the range below does not follow later changes to the
    // counter.
    const std::int64_t startValue = getter();
    const std::int64_t low = std::min(startValue, endValue), high = std::max(startValue, endValue);
    auto filtered = [getter, setter, endValue, low, high, grade](std::int64_t value) {
        if (value < low || value > high) {
            // A value outside the range, such as an easing overshoot, shows the end value instead.
            value = endValue;
        } else if (grade) {
            const std::int64_t toEnd = endValue - value;
            if ((toEnd < 0 ? -toEnd : toEnd) >= *grade) {
                // Whole grades from what is shown now (integer division truncates toward zero).
                const std::int64_t current = getter();
                // From 0 to 100 by 30: a tween value of 50 shows 30, then 65 shows 60. From 71 on,
                // less than a grade remains and values pass unrounded, so the end is reached
                // exactly.
                value = current + (value - current) / *grade * *grade;
            }
        }
        setter(value);
    };
    auto tween = Tween::To(getter, std::move(filtered), endValue, duration);
    return Tween::NewSequence()->Append(tween);
}

}  // namespace

Tween::SequencePtr LongTweenExtensions::To(Getter getter, Setter setter, std::int64_t endValue,
                                           float duration, int grade) {
    // The grade is a divisor in the filter, so zero must not get through.
    if (grade < 1)
        throw System::ArgumentOutOfRangeException("The grade of a counter tween must be at least 1");
    return CountTo(std::move(getter), std::move(setter), endValue, duration, grade);
}

Tween::SequencePtr LongTweenExtensions::To(Getter getter, Setter setter, std::int64_t endValue,
                                           float duration) {
    return CountTo(std::move(getter), std::move(setter), endValue, duration, std::nullopt);
}

}  // namespace Utils
