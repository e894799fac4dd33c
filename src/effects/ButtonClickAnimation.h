// Press feedback: a button shrinks a little under the finger and springs back.
#pragma once

#include "engine/runtime/Component.h"

class ButtonClickAnimation : public engine::Component {
    HC_COMPONENT(ButtonClickAnimation, engine::Component)
public:
    // The screen layer sends these to the button's object.
    void OnPointerDown();
    void OnPointerUp() {}
};
