// Clipping by an element's rectangle without a graphic.
#include "engine/ui/RectMask.h"

namespace engine::ui {

HC_DEFINE_COMPONENT(RectMask) {
    t.field("padding", &RectMask::padding);
}

}  // namespace engine::ui
