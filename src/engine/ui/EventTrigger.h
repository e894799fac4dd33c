// Calls made when a finger goes down on, or lifts from, a screen element: what a held
// control needs that a tap-on-release button cannot give (the fire button is held to
// shoot, the aim area is held to steer). The element needs a touch-target graphic; e.g.
//   "onPointerDown": [{"target": "..", "method": "shoot", "argument": "true"}],
//   "onPointerUp":   [{"target": "..", "method": "shoot", "argument": "false"}]
#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/ui/Button.h"

namespace engine::ui {

class EventTrigger : public Component {
    HC_COMPONENT(EventTrigger, Component)

public:
    std::vector<ButtonCall> onPointerDown;
    std::vector<ButtonCall> onPointerUp;

    // Sent by the touch routing to the element's object.
    void OnPointerDown();
    void OnPointerUp();
};

}  // namespace engine::ui
