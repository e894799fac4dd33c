// Clips the object's children to its rectangle, with no graphic of its own.
#pragma once

#include "engine/runtime/Component.h"

namespace engine::ui {

class RectMask : public Component {
    HC_COMPONENT(RectMask, Component)

public:
    // Shrinks the clip inside the rectangle (left, bottom, right, top). [Units: reference units]
    Vec4 padding{0.0f};
};

}  // namespace engine::ui
