// The camera of a frame: where it is, how it looks, how far each layer is
// drawn, plus the conversions between world points, screen pixels and rays.
#pragma once

#include <array>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/RenderTypes.h"

namespace engine::render {

// A ray from `origin` along unit `direction` (world units).
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};
};

// A screen point: pixels from the top-left corner of the viewport (x right,
// y down, as SDL reports touches and the mouse) and the distance in front of
// the camera along its view axis (world units).
struct ScreenPoint {
    glm::vec2 pixel{0.0f};
    float depth = 0.0f;
};

// World space is right-handed with +Y up. The camera sits at `position` with
// `rotation`; with the identity rotation it looks along -Z with +Y up and +X
// to the right.
struct Camera {
    glm::vec3 position{0.0f, 1.7f, 5.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fovYDegrees = 60.0f;  // vertical field of view [Limit: 1..179]
    float nearPlane = 0.3f;     // [Units: m] [Limit: > 0]
    float farPlane = 1000.0f;   // [Units: m] [Limit: > nearPlane]
    // Per-layer culling distance in metres; 0 means "use farPlane". An object
    // is skipped when the centre of its bounds is farther than its layer's distance.
    std::array<float, kLayerCount> layerCullDistances{};
    // Colour behind everything when the frame has no sky.
    Color background{0.16f, 0.18f, 0.2f, 1.0f};

    // A camera at `eye` looking at `target` (they must differ).
    static Camera LookAt(glm::vec3 eye, glm::vec3 target, glm::vec3 up = {0.0f, 1.0f, 0.0f});

    glm::vec3 Forward() const { return rotation * glm::vec3(0.0f, 0.0f, -1.0f); }
    glm::vec3 Right() const { return rotation * glm::vec3(1.0f, 0.0f, 0.0f); }
    glm::vec3 Up() const { return rotation * glm::vec3(0.0f, 1.0f, 0.0f); }

    glm::mat4 View() const;
    // Projection for a viewport of the given aspect (width / height).
    glm::mat4 Projection(float aspect) const;
    // The distance at which `layer` stops being drawn (farPlane when unset or out of range).
    float CullDistance(int layer) const;

    // Where `world` appears in a viewport of `viewport` pixels; nullopt when
    // it is behind the camera or on its plane.
    std::optional<ScreenPoint> WorldToScreen(glm::vec3 world, glm::ivec2 viewport) const;
    // The ray from the camera through `pixel` (top-left origin), for taps.
    Ray ScreenPointToRay(glm::vec2 pixel, glm::ivec2 viewport) const;
};

}  // namespace engine::render
