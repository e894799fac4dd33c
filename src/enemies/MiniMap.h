// The radar's map on the HUD: turns world positions and headings into map coordinates around
// the camera, which is the map's centre, facing up.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Math.h"

class MiniMap : public engine::Component {
    HC_COMPONENT(MiniMap, engine::Component)
public:
    // The map finds its centre this long after it starts, once the rig's camera exists. [Units: s]
    static constexpr float kFindCentreAfter = 1.0f;

    engine::Handle<engine::GameObject> mt_target;  // the centre: the object tagged "MainCamera"
    float mf_zoomLevel = 1.0f;                     // map units per world unit
    // The map's axes in the world's ground plane: the centre's right and its forward.
    engine::Vec2 xRot{1.0f, 0.0f};
    engine::Vec2 yRot{0.0f, 1.0f};

    void Start() override;
    void LateUpdate() override;

    // A world position as a map point: right of the centre is +x, ahead of it +y.
    engine::Vec2 TransformPosition(const engine::Vec3& position) const;
    // A world rotation as a marker's angles (degrees about the screen's z).
    engine::Vec3 TransformRotation(const engine::Quat& rotation) const;
    // The point held inside the map's rectangle.
    engine::Vec2 ClampInMap(engine::Vec2 point) const;

    // The centre: the camera the frame is drawn from.
    void FindCentre();
    // Recomputes the axes from the centre now (what LateUpdate does each frame).
    void UpdateAxes();
};
