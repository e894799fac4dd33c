// Keeps its object (the device back-button listener) alive across scene changes.
#pragma once

#include "engine/runtime/Component.h"

class BackButtonScript : public engine::Component {
    HC_COMPONENT(BackButtonScript, engine::Component)
public:
    void Awake() override;
};
