/*
 * Maps the share of the way between two keys to an eased share. ApplyEase settles both ends itself
 * and hands what lies between to a curve, so the helpers need only be right inside 0 to 1. The
 * helpers give the slow-starting form, which Out and InOut turn into the others; Bounce is already
 * an ending form.
 */
#include "engine/animation/ease.h"

#include "engine/core/math.h"

namespace engine {
namespace {

float Sine(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float Quad(float t) {
    return t * t;
}
float Cubic(float t) {
    return t * t * t;
}
float Quart(float t) {
    return Quad(Quad(t));
}
float Quint(float t) {
    return Quart(t) * t;
}
// Starts at about 0.001 rather than 0; ApplyEase's check of the ends hides that step.
float Expo(float t) {
    return std::exp2(10 * (t - 1));
}
float Circ(float t) {
    return 1 - std::sqrt(1 - t * t);
}

// Dips below 0 until t is about 0.63, so Out(Back) rises above 1 before it settles.
float Back(float t) {
    constexpr float kOvershoot = 1.70158f;
    return t * t * ((kOvershoot + 1) * t - kOvershoot);
}

// Turns the curve around: Quad at 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
float Out(float (*in)(float), float t) {
    return 1 - in(1 - t);
}
// Two half-size copies that meet at 0.5: Quad gives 0.125 at 0.25 and 0.875 at 0.75.
float InOut(float (*in)(float), float t) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

// Four parabolas, each a quarter as high as the one before.
float Bounce(float t) {
    const float x = t * 2.75f;
    if (x < 1) {
        return Quad(x);
    }
    if (x < 2) {
        return Quad(x - 1.5f) + 0.75f;
    }
    return x < 2.5f ? Quad(x - 2.25f) + 0.9375f : Quad(x - 2.625f) + 0.984375f;
}

}  // namespace

float ApplyEase(Ease ease, float t) {
    if (t <= 0 || t >= 1) {
        return Clamp01(t);
    }
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return Sine(t);
    case Ease::OutSine:
        return Out(Sine, t);
    case Ease::InOutSine:
        return InOut(Sine, t);
    case Ease::InQuad:
        return Quad(t);
    case Ease::OutQuad:
        return Out(Quad, t);
    case Ease::InOutQuad:
        return InOut(Quad, t);
    case Ease::InCubic:
        return Cubic(t);
    case Ease::OutCubic:
        return Out(Cubic, t);
    case Ease::InOutCubic:
        return InOut(Cubic, t);
    case Ease::InQuart:
        return Quart(t);
    case Ease::OutQuart:
        return Out(Quart, t);
    case Ease::InQuint:
        return Quint(t);
    case Ease::OutQuint:
        return Out(Quint, t);
    case Ease::InExpo:
        return Expo(t);
    case Ease::OutExpo:
        return Out(Expo, t);
    case Ease::InCirc:
        return Circ(t);
    case Ease::OutCirc:
        return Out(Circ, t);
    case Ease::InBack:
        return Back(t);
    case Ease::OutBack:
        return Out(Back, t);
    case Ease::InOutBack:
        return InOut(Back, t);
    case Ease::OutElastic:
        // A swing of period 0.3 around 1 that dies away: at 0.15 it peaks near 1.35.
        return 1 - Expo(1 - t) * std::cos(t * 2 * kPi / 0.3f);
    case Ease::OutBounce:
        return Bounce(t);
    case Ease::Step:
        // Holds the earlier key's value; the check above gives 1 once t reaches the end.
        return 0;
    }
    return t;
}

}  // namespace engine
