// Clipping by an element's rectangle (drawn by the screen-layer system).
#include "engine/ui/Mask.h"

namespace engine::ui {

HC_DEFINE_COMPONENT(Mask) {
    t.field("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace engine::ui
