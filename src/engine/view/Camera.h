// A camera on a scene object. The frame is drawn from the main camera: the
// enabled camera on the active object tagged "MainCamera" (highest `depth`
// first); with none, from any enabled camera. Switching between the gameplay
// camera and a cinematic one is enabling one and disabling the other.
#pragma once

#include <vector>

#include "engine/render/Camera.h"
#include "engine/runtime/Component.h"
#include "engine/view/DrawRegistry.h"
#include "engine/view/Ray.h"

namespace engine {

class Camera : public Component {
    HC_COMPONENT(Camera, Component)

public:
    float fieldOfView = 60.0f;     // vertical, degrees [Limit: 1..179]
    float nearClipPlane = 0.3f;    // [Units: m] [Limit: > 0]
    float farClipPlane = 1000.0f;  // [Units: m]
    // Per-layer culling distance for layers 0..31; 0 (or a missing entry)
    // means the far plane. Objects farther than their layer's distance are not drawn.
    std::vector<float> layerCullDistances = std::vector<float>(32, 0.0f);
    float depth = 0.0f;  // among several enabled cameras, the highest draws
    Color backgroundColor{0.16f, 0.18f, 0.2f, 1.0f};  // behind everything when the scene has no sky

    // The camera the frame is drawn from, or null when no camera is enabled.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    // The ray from the camera through a screen point (pixels from the bottom
    // left, y up, as touches report them), in world space.
    Ray ScreenPointToRay(const Vec2& screenPoint) const;
    Ray ScreenPointToRay(const Vec3& screenPoint) const {
        return ScreenPointToRay(Vec2(screenPoint));
    }
    // Where a world point shows: x, y in pixels from the bottom left, z its
    // distance in front of the camera (negative when behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The world point at screen (x, y) and z metres in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const;
    // Width over height of the screen.
    float aspect() const;

    // The renderer's camera for this one (mirrored into its space).
    render::Camera ToRenderCamera() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class>
    friend class view::DrawRegistry;
    int drawSlot_ = -1;
};

}  // namespace engine
