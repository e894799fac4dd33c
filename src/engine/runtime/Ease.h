// The standard ease curves for tweens, by enumeration and by designer name.
// Each maps progress 0..1 to eased progress with f(0) = 0 and f(1) = 1.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    EaseInQuad, EaseOutQuad, EaseInOutQuad,
    EaseInCubic, EaseOutCubic, EaseInOutCubic,
    EaseInQuart, EaseOutQuart, EaseInOutQuart,
    EaseInQuint, EaseOutQuint, EaseInOutQuint,
    EaseInSine, EaseOutSine, EaseInOutSine,
    EaseInExpo, EaseOutExpo, EaseInOutExpo,
    EaseInCirc, EaseOutCirc, EaseInOutCirc,
    EaseInBack, EaseOutBack, EaseInOutBack,
    EaseInBounce, EaseOutBounce, EaseInOutBounce,
    EaseInElastic, EaseOutElastic, EaseInOutElastic,
    Spring,
};

// The ease a tween gets when its request names none: a quick start that
// settles softly, the feel the game's screens were tuned with.
inline constexpr Ease kDefaultEase = Ease::EaseOutExpo;

// Eased progress for `t` in [0, 1] (clamped). Back and elastic curves overshoot
// between the ends; every curve is exactly 0 at 0 and 1 at 1.
float EaseValue(Ease ease, float t);

// "linear", "easeOutBack", ... (the names designers write in the data).
std::optional<Ease> EaseFromName(std::string_view name);
const char* EaseName(Ease ease);

}  // namespace engine
