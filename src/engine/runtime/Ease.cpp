// The ease equations (the classic Penner set, written from their definitions).
// Ends are pinned so a tween always lands exactly on its target.
#include "engine/runtime/Ease.h"

#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {
// Turns linear tween progress into eased progress and maps eases to and from their designer names.
// EaseValue settles the two ends before its switch, so the formulas only see values strictly
// between 0 and 1. The bounce cases share BounceOut, and one name table serves both lookups.
constexpr float kPi = 3.14159265358979323846f;

// Four parabolas of the same steepness, each shifted so that it meets its neighbour at 1. As n is
// d squared, the first reaches 1 at t = 1/d; the second, centred on 1.5/d, ends at 2/d with 0.5 *
// 0.5 + 0.75 = 1. The offsets depend on n and d, so none can be changed alone.
float BounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The size is written out and must match the entries. Too many do not compile, and too few leave a
// null name that EaseFromName would compare against.
constexpr std::array<std::pair<Ease, const char*>, 32> kNames{{
    {Ease::Linear, "linear"},
    {Ease::EaseInQuad, "easeInQuad"}, {Ease::EaseOutQuad, "easeOutQuad"}, {Ease::EaseInOutQuad, "easeInOutQuad"},
    {Ease::EaseInCubic, "easeInCubic"}, {Ease::EaseOutCubic, "easeOutCubic"}, {Ease::EaseInOutCubic, "easeInOutCubic"},
    {Ease::EaseInQuart, "easeInQuart"}, {Ease::EaseOutQuart, "easeOutQuart"}, {Ease::EaseInOutQuart, "easeInOutQuart"},
    {Ease::EaseInQuint, "easeInQuint"}, {Ease::EaseOutQuint, "easeOutQuint"}, {Ease::EaseInOutQuint, "easeInOutQuint"},
    {Ease::EaseInSine, "easeInSine"}, {Ease::EaseOutSine, "easeOutSine"}, {Ease::EaseInOutSine, "easeInOutSine"},
    {Ease::EaseInExpo, "easeInExpo"}, {Ease::EaseOutExpo, "easeOutExpo"}, {Ease::EaseInOutExpo, "easeInOutExpo"},
    {Ease::EaseInCirc, "easeInCirc"}, {Ease::EaseOutCirc, "easeOutCirc"}, {Ease::EaseInOutCirc, "easeInOutCirc"},
    {Ease::EaseInBack, "easeInBack"}, {Ease::EaseOutBack, "easeOutBack"}, {Ease::EaseInOutBack, "easeInOutBack"},
    {Ease::EaseInBounce, "easeInBounce"}, {Ease::EaseOutBounce, "easeOutBounce"}, {Ease::EaseInOutBounce, "easeInOutBounce"},
    {Ease::EaseInElastic, "easeInElastic"}, {Ease::EaseOutElastic, "easeOutElastic"},
    {Ease::EaseInOutElastic, "easeInOutElastic"}, {Ease::Spring, "spring"},
}};
}  // namespace

// The ends are returned directly because some formulas miss them: EaseInExpo would give 2^-10,
// about 0.001, at 0. The clamp also keeps the square roots and fractional powers below away from
// negative input.
float EaseValue(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;
    // c3 - c1 is 1, which makes EaseInBack end at 1. At t = 0.5 it gives 0.338 - 0.425, about
    // -0.088, the dip below the start.
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::EaseInQuad: return t * t;
        case Ease::EaseOutQuad: return 1 - (1 - t) * (1 - t);
        // The in-out power curves join two halves at 0.5, and the leading factor makes them meet:
        // 2 * 0.25 here, 4 * 0.125 for cubic. At t = 0.75 this one gives 1 - 0.25 / 2 = 0.875.
        case Ease::EaseInOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::EaseInCubic: return t * t * t;
        case Ease::EaseOutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::EaseInOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::EaseInQuart: return t * t * t * t;
        case Ease::EaseOutQuart: return 1 - std::pow(1 - t, 4.0f);
        case Ease::EaseInOutQuart: return t < 0.5f ? 8 * std::pow(t, 4.0f) : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::EaseInQuint: return std::pow(t, 5.0f);
        case Ease::EaseOutQuint: return 1 - std::pow(1 - t, 5.0f);
        case Ease::EaseInOutQuint: return t < 0.5f ? 16 * std::pow(t, 5.0f) : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
        case Ease::EaseInSine: return 1 - std::cos(t * kPi / 2);
        case Ease::EaseOutSine: return std::sin(t * kPi / 2);
        case Ease::EaseInOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::EaseInExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::EaseOutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::EaseInOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::EaseInCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::EaseOutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::EaseInOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::EaseInBack: return c3 * t * t * t - c1 * t * t;
        case Ease::EaseOutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::EaseInOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        // The out curve with time and value both flipped: t = 0.75 gives 1 - BounceOut(0.25),
        // about 0.527.
        case Ease::EaseInBounce: return 1 - BounceOut(1 - t);
        case Ease::EaseOutBounce: return BounceOut(t);
        case Ease::EaseInOutBounce: return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
        case Ease::EaseInElastic: {
            // One swing lasts 0.3 of the tween. The 10.75 shift puts the sine at -1 when t is 1,
            // so the curve arrives at exactly its target.
            constexpr float c4 = (2 * kPi) / 3;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
        }
        case Ease::EaseOutElastic: {
            constexpr float c4 = (2 * kPi) / 3;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        }
        case Ease::EaseInOutElastic: {
            // At t = 0.5 the sine is -1 and the power is 1, so both branches give 0.5 and join
            // without a jump.
            constexpr float c5 = (2 * kPi) / 4.5f;
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
        }
        case Ease::Spring: {
            // A damped overshoot that settles on the target.
            float s = (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
            // Towards t = 1 the power term fades to 0 and the last factor to 1, which leaves t
            // itself.
            return s;
        }
    }
    // Reached only by a value outside the enumeration, which then eases linearly.
    return t;
}

// The match is exact, including case. An unknown name gives nullopt, so the caller picks the
// fallback.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (auto& [e, n] : kNames)
        if (name == n) return e;
    return std::nullopt;
}

// The returned text is a string literal, valid for the whole run.
const char* EaseName(Ease ease) {
    for (auto& [e, n] : kNames)
        if (e == ease) return n;
    return "linear";
}

}  // namespace engine
