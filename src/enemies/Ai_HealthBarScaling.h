// Keeps an enemy's life bar the same size on screen however far the enemy stands.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

class Ai_HealthBarScaling : public engine::Component {
    HC_COMPONENT(Ai_HealthBarScaling, engine::Component)
public:
    // One unit of scale per this many metres from the camera.
    static constexpr float kDistancePerUnitScale = 15.0f;

    engine::Handle<engine::GameObject> obj_Camera;     // the main camera, found lazily
    engine::Handle<engine::GameObject> obj_CanvasObj;  // the holder itself

    // The first frame with a camera only finds it; every later frame scales the holder.
    void Update() override;
};
