// Camera matrices and the conversions used for taps, crosshairs and markers
// that follow world objects across the screen.
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {

Camera Camera::LookAt(glm::vec3 eye, glm::vec3 target, glm::vec3 up) {
    Camera c;
    c.position = eye;
    glm::vec3 dir = target - eye;
    // With eye and target at the same point, normalizing would divide by zero and fill the
    // rotation with NaN.
    if (glm::dot(dir, dir) < 1e-12f) dir = {0.0f, 0.0f, -1.0f};
    dir = glm::normalize(dir);
    // quatLookAt breaks down when looking straight along `up`; pick another up then.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.999f) up = {0.0f, 0.0f, -1.0f};
    c.rotation = glm::quatLookAt(dir, up);
    return c;
}

glm::mat4 Camera::View() const {
    // The camera's placement is rotation first, then translation; its inverse takes world points
    // into camera space, where the view runs along -Z.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::inverse(world);
}

glm::mat4 Camera::Projection(float aspect) const {
    // The limits keep the matrix finite: the tangent blows up at 180 degrees, and equal near and
    // far planes would divide by zero.
    const float fov = std::clamp(fovYDegrees, 1.0f, 179.0f);
    const float n = std::max(nearPlane, 1e-4f);
    const float f = std::max(farPlane, n * 1.001f);
    return glm::perspective(glm::radians(fov), std::max(aspect, 1e-4f), n, f);
}

float Camera::CullDistance(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return farPlane;
    const float d = layerCullDistances[static_cast<std::size_t>(layer)];
    // A layer can shorten the range but never extend it: with farPlane 100, a setting of 40 gives
    // 40, while 150 or 0 gives 100.
    return d > 0.0f ? std::min(d, farPlane) : farPlane;
}

std::optional<ScreenPoint> Camera::WorldToScreen(glm::vec3 world, glm::ivec2 viewport) const {
    if (viewport.x <= 0 || viewport.y <= 0) return std::nullopt;
    const glm::vec4 viewPos = View() * glm::vec4(world, 1.0f);
    const float depth = -viewPos.z;
    // Points behind the camera would come out mirrored after the division by w. Points beyond the
    // viewport's edges still get a result, so callers must check the bounds themselves.
    if (depth <= 1e-6f) return std::nullopt;
    const float aspect = static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
    const glm::vec4 clip = Projection(aspect) * viewPos;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    ScreenPoint p;
    // Pixel y grows downwards, hence the flipped sign: in an 800x600 viewport the centre is (400,
    // 300) and ndc y = 1 is row 0.
    p.pixel = {(ndc.x * 0.5f + 0.5f) * static_cast<float>(viewport.x),
               (0.5f - ndc.y * 0.5f) * static_cast<float>(viewport.y)};
    p.depth = depth;
    return p;
}

Ray Camera::ScreenPointToRay(glm::vec2 pixel, glm::ivec2 viewport) const {
    const glm::vec2 size = glm::max(glm::vec2(viewport), glm::vec2(1.0f));
    const float aspect = size.x / size.y;
    const float ndcX = pixel.x / size.x * 2.0f - 1.0f;
    const float ndcY = 1.0f - pixel.y / size.y * 2.0f;
    // Must use the same field of view limits as Projection, or rays would drift from what
    // WorldToScreen reports.
    const float tanHalf = std::tan(glm::radians(std::clamp(fovYDegrees, 1.0f, 179.0f)) * 0.5f);
    const glm::vec3 local{ndcX * tanHalf * aspect, ndcY * tanHalf, -1.0f};
    Ray r;
    r.direction = glm::normalize(rotation * local);
    // Start on the near plane so a ray cast never hits things the camera cannot see.
    r.origin = position + rotation * (local * std::max(nearPlane, 0.0f));
    return r;
}

}  // namespace engine::render
