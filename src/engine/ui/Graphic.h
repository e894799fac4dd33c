// The common base of drawn screen elements (Image, Text): a colour, whether
// touches stop at it, and the colour a button's tint lays over it. Colour
// and fade tweens drive it.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Tween.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Graphic : public Component, public ColorTarget {
    HC_COMPONENT(Graphic, Component)

public:
    Color color{1.0f};
    // Touches over this element stop here (and reach the button it belongs to).
    bool raycastTarget = true;

    // ColorTarget: tweens set the colour (alpha included).
    Color GetTweenColor() const override { return color; }
    void SetTweenColor(const Color& c) override { color = c; }

    // The multiplier a button's colour tint lays over `color` (white: none).
    const Color& tint() const { return tint_; }
    void setTint(const Color& c) { tint_ = c; }
    // What is drawn: colour x tint; the alpha is before any group opacity.
    Color drawnColor() const { return color * tint_; }
    // The alpha the player sees: drawn alpha x every enclosing group's alpha.
    float EffectiveAlpha() const;

protected:
    // Only Image and Text are drawn.
    virtual bool IsDrawable() const = 0;

private:
    Color tint_{1.0f};
};

}  // namespace engine::ui
