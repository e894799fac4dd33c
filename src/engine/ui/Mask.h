// Clips the object's children to its rectangle (scrolling strips); its own
// Image is drawn only when showMaskGraphic is set.
#pragma once

#include "engine/runtime/Component.h"

namespace engine::ui {

class Mask : public Component {
    HC_COMPONENT(Mask, Component)

public:
    bool showMaskGraphic = true;
};

}  // namespace engine::ui
