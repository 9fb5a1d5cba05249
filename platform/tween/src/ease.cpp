/*
 * Turns normalised time into an eased fraction with pure functions that share no state. Evaluate
 * pins both ends to exactly 0 and 1 and passes only times strictly between them to Curve, which
 * picks the formula. The formulas rely on this, since some of them miss the ends slightly. The
 * in-out shapes join two halves at time 0.5, each half covering half of the height.
 */
#include "tween/ease.h"

#include <cmath>
#include <numbers>

namespace Tween {

namespace {

constexpr double kPi = std::numbers::pi;

// Four arcs of one parabola, each shifted so that its lowest point lies at the added constant. As
// n equals d squared, the first arc reaches 1 at t = 1/d. For t = 0.5 the second arc applies: t
// becomes about -0.045, and the result is 0.015625 + 0.75 = 0.765625.
double OutBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Elastic oscillation around the end, `t` in (0, 1): amplitude a (at least 1) and period p.
double ElasticShift(double a, double p) {
    // Picks the shift s for which a * sin(2 * pi * s / p) is 1, so that the wave meets the resting
    // value. With a = 2 the arcsine is pi/6 and s is p/12. The first branch also keeps asin from
    // getting an argument above 1.
    return a <= 1 ? p / 4 : p / (2 * kPi) * std::asin(1 / a);
}

double InElastic(double t, double a, double p) {
    // A wave lower than 1 could not span the whole way from start to end, so smaller amplitudes
    // count as 1.
    if (a < 1) a = 1;
    double s = ElasticShift(a, p);
    t -= 1;
    return -(a * std::pow(2, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
}

double OutElastic(double t, double a, double p) {
    if (a < 1) a = 1;
    double s = ElasticShift(a, p);
    // The decay leaves up to a/1024 of the wave at t = 1, which Evaluate hides by returning 1
    // there.
    return a * std::pow(2, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
}

// Expects t in (0, 1). The overshoot s matters only to the Back curves, amplitude a and period p
// only to the Elastic ones.
double Curve(Ease ease, double t, double s, double a, double p) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // The second half is the first one turned around the midpoint: t = 0.75 gives 1 - 0.5
            // * 0.5 / 2 = 0.875.
            return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3);
        case Ease::InOutCubic:
            return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
        case Ease::InQuart:
            return std::pow(t, 4);
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4);
        case Ease::InOutQuart:
            return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2;
        case Ease::InQuint:
            return std::pow(t, 5);
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5);
        case Ease::InOutQuint:
            return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2;
        case Ease::InExpo:
            // Tends to 1/1024 rather than 0 as t nears 0, so the value makes a tiny step when the
            // tween leaves its start.
            return std::pow(2, 10 * (t - 1));
        case Ease::OutExpo:
            return 1 - std::pow(2, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                           : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
        case Ease::InElastic:
            // The period is a divisor, so zero or a negative one selects the default of 0.3.
            return InElastic(t, a, p > 0 ? p : 0.3);
        case Ease::OutElastic:
            return OutElastic(t, a, p > 0 ? p : 0.3);
        case Ease::InOutElastic: {
            double period = p > 0 ? p : 0.45;
            return t < 0.5 ? InElastic(2 * t, a, period) / 2 : (OutElastic(2 * t - 1, a, period) + 1) / 2;
        }
        case Ease::InBack:
            // Negative while t is below s / (s + 1): with s = 1, t = 0.25 gives -0.03125. With s =
            // 0 it is a plain cubic.
            return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            double u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            // Each half is scaled to half height, which would also halve the overshoot; the larger
            // factor makes up for it. With s = 1.70158 the dip stays at about 10 percent, as in
            // InBack.
            double k = s * 1.525;
            double u = 2 * t;
            if (u < 1) return u * u * ((k + 1) * u - k) / 2;
            u -= 2;
            return (u * u * ((k + 1) * u + k) + 2) / 2;
        }
        case Ease::InBounce:
            // The in form is the out form played in reverse and upside down.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which then eases linearly.
    return t;
}

}  // namespace

float Evaluate(Ease ease, float t, float overshoot, float amplitude, float period) {
    if (!(t > 0)) return 0;  // NaN included
    // ValueTweener compares the eased fraction with 0 and 1 to hand out its exact start and end
    // values, so the ends must not carry rounding errors. Between them the result may leave the
    // range 0 to 1.
    if (t >= 1) return 1;
    return static_cast<float>(Curve(ease, t, overshoot, amplitude, period));
}

const char* ToString(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InQuint:
            return "InQuint";
        case Ease::OutQuint:
            return "OutQuint";
        case Ease::InOutQuint:
            return "InOutQuint";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InCirc:
            return "InCirc";
        case Ease::OutCirc:
            return "OutCirc";
        case Ease::InOutCirc:
            return "InOutCirc";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
    }
    return "Unknown";
}

}  // namespace Tween
