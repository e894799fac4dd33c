// Pictures and flat colours of the screen layer.
#include "engine/ui/Image.h"

#include <cmath>

namespace engine::ui {

// Lists the picture's own settings by name and bounds the fill amount.
HC_DEFINE_COMPONENT(Image) {
    t.field("sprite", &Image::sprite)
        .field("imageType", &Image::imageType)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .field("sliceBorder", &Image::sliceBorder)
        .field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

float Image::clampedFill() const {
    // NaN is caught first because its comparisons are false, so it would slip through the clamp;
    // 1.4 becomes 1 and -0.2 becomes 0.
    if (std::isnan(fillAmount)) return 0.0f;
    return glm::clamp(fillAmount, 0.0f, 1.0f);
}

}  // namespace engine::ui
