// A picture or a flat colour: simple (stretched), 9-sliced (panels) or
// filled (life bars, timers, radial cool-downs).
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image : public Graphic {
    HC_COMPONENT(Image, Graphic)

public:
    // A picture under the content folder ("ui/panel.png"); empty: a flat colour.
    std::string sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1.0f;    // [Limit: 0..1]; values outside are clamped when drawn
    bool fillClockwise = true;  // radial fills
    // Simple and filled pictures keep their own width to height, fitted and
    // centred inside the rectangle (gun silhouettes, icons).
    bool preserveAspect = false;
    // Sliced pictures: the border widths in picture pixels (left, top, right, bottom).
    Vec4 sliceBorder{0.0f};
    // Sliced borders are drawn border / multiplier reference units wide.
    float pixelsPerUnitMultiplier = 1.0f;

    void setSprite(std::string path) { sprite = std::move(path); }
    // The fill amount as drawn: clamped to 0..1, NaN as 0.
    float clampedFill() const;

protected:
    bool IsDrawable() const override { return true; }
};

}  // namespace engine::ui
