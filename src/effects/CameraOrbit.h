// The free-look camera of a showcase: drag to orbit a target, scroll to zoom; with the
// movement keys held the camera swings back behind the target.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

class CameraOrbit : public engine::Component {
    HC_COMPONENT(CameraOrbit, engine::Component)
public:
    engine::Handle<engine::GameObject> target;
    float targetHeight = 1.7f;  // [Units: m] the point looked at, above the target
    float distance = 10.0f;     // [Units: m] starting distance
    float maxDistance = 20.0f;
    float minDistance = 0.6f;
    float xSpeed = 200.0f;
    float ySpeed = 200.0f;
    float yMinLimit = -80.0f;  // [Units: degrees] pitch bounds
    float yMaxLimit = 80.0f;
    float zoomRate = 40.0f;
    float rotationDampening = 3.0f;
    float zoomDampening = 5.0f;

    void Start() override;
    void LateUpdate() override;

    float yaw() const { return xDeg_; }
    float pitch() const { return yDeg_; }
    float currentDistance() const { return currentDistance_; }

private:
    float xDeg_ = 0.0f;  // yaw
    float yDeg_ = 0.0f;  // pitch
    float currentDistance_ = 0.0f;
    float desiredDistance_ = 0.0f;
    float correctedDistance_ = 0.0f;
};
