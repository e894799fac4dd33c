// The aim area of the HUD: tells the input controller which finger pressed it.
#pragma once

#include "engine/runtime/Component.h"

class Controller;

class TouchAreaHandler : public engine::Component {
    HC_COMPONENT(TouchAreaHandler, engine::Component)
public:
    int mi_fingerID = -1;
    engine::Handle<Controller> mscript_controller;

    void Start() override;
    // Press (true) or release (false) of the aim area.
    void AimAreaInput(bool isAim);
};
