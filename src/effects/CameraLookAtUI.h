// A billboard: the object keeps facing the main camera.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

class CameraLookAtUI : public engine::Component {
    HC_COMPONENT(CameraLookAtUI, engine::Component)
public:
    void Start() override;
    void Update() override;

private:
    engine::Handle<engine::GameObject> camera_;
};
