// Cameras: which one is main, and taps to rays in the game's space.
#include "engine/view/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/view/Screen.h"
#include "engine/view/ViewMath.h"

namespace engine {

// Registers the camera's designer fields, finds the main camera, and converts between screen
// pixels, rays and world points. Enabled cameras enter a shared registry, which main and
// allCameras scan. The conversions go through ToRenderCamera, so they share one set of lens
// values, and positions are translated between game and renderer space on the way in and out.
HC_DEFINE_COMPONENT(Camera) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("layerCullDistances", &Camera::layerCullDistances)
        .field("depth", &Camera::depth)
        .field("backgroundColor", &Camera::backgroundColor);
}

// OnDisable removes the camera by drawSlot_ alone, so the slot must stay as it is between the two
// calls.
void Camera::OnEnable() {
    view::DrawRegistry<Camera>::Get().Add(this, drawSlot_);
}
void Camera::OnDisable() {
    view::DrawRegistry<Camera>::Get().Remove(drawSlot_);
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    view::DrawRegistry<Camera>::Get().ForEach([&](Camera& c) {
        if (c.isActiveAndEnabled()) out.push_back(&c);
    });
    return out;
}

// The strict depth comparison keeps the camera visited first when tags and depths are equal.
// Returns null when no camera is active and enabled.
Camera* Camera::main() {
    Camera* best = nullptr;
    bool bestTagged = false;
    view::DrawRegistry<Camera>::Get().ForEach([&](Camera& c) {
        if (!c.isActiveAndEnabled()) return;
        const bool tagged = c.CompareTag("MainCamera");
        // A tagged camera always wins over an untagged one; then the highest depth.
        if (!best || (tagged && !bestTagged) || (tagged == bestTagged && c.depth > best->depth)) {
            best = &c;
            bestTagged = tagged;
        }
    });
    return best;
}

float Camera::aspect() const {
    const glm::ivec2 s = Screen::size();
    // Cast before dividing: 1280 / 720 in integers would give 1 instead of about 1.78.
    return static_cast<float>(s.x) / static_cast<float>(s.y);
}

render::Camera Camera::ToRenderCamera() const {
    render::Camera c;
    const Transform& t = transform();
    c.position = view::ToRender(t.position());
    c.rotation = glm::normalize(view::ToRender(t.rotation()));
    c.fovYDegrees = fieldOfView;
    c.nearPlane = nearClipPlane;
    c.farPlane = farClipPlane;
    // The two lists may differ in length. Surplus entries are ignored, layers without an entry
    // keep the renderer camera's default, and negative distances become 0.
    const size_t n = std::min(layerCullDistances.size(), c.layerCullDistances.size());
    for (size_t i = 0; i < n; ++i) c.layerCullDistances[i] = std::max(0.0f, layerCullDistances[i]);
    c.background = backgroundColor;
    return c;
}

Ray Camera::ScreenPointToRay(const Vec2& screenPoint) const {
    const glm::ivec2 size = Screen::size();
    const render::Camera rc = ToRenderCamera();
    const render::Ray r =
        rc.ScreenPointToRay(view::ToRenderPixel(screenPoint, static_cast<float>(size.y)), size);
    return Ray{view::FromRender(r.origin), view::FromRender(r.direction)};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const glm::ivec2 size = Screen::size();
    const render::Camera rc = ToRenderCamera();
    const glm::vec3 p = view::ToRender(world);
    const glm::vec4 viewPos = rc.View() * glm::vec4(p, 1.0f);
    // The view looks down negative z, so the sign is turned to make depth positive in front of the
    // camera.
    const float depthAlong = -viewPos.z;
    const glm::vec4 clip = rc.Projection(aspect()) * viewPos;
    // A point level with the eye has w near zero and no usable projection; the depth is still
    // returned.
    if (std::abs(clip.w) < 1e-8f) return Vec3(0.0f, 0.0f, depthAlong);
    // Dividing by w gives -1 to 1 across the window. In 1280x720, (0, 0.5) becomes pixel (640,
    // 540), counted from the bottom.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Points behind the camera come out mirrored, as in every engine; z tells them apart.
    return Vec3((ndc.x * 0.5f + 0.5f) * static_cast<float>(size.x),
                (ndc.y * 0.5f + 0.5f) * static_cast<float>(size.y), depthAlong);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screenPoint) const {
    const Ray r = ScreenPointToRay(Vec2(screenPoint));
    // z is measured along the view axis, not along the ray.
    const Vec3 fwd = transform().forward();
    const float along = glm::dot(r.direction, fwd);
    const Vec3 eye = transform().position();
    // A ray almost at right angles to the view axis would need a huge or endless step, so the
    // point straight ahead is returned instead.
    if (along < 1e-6f) return eye + fwd * screenPoint.z;
    // Dividing by along turns depth into distance on the ray: for depth 10 and along 0.5 it goes
    // 20 units, which is 10 along the axis.
    return eye + r.direction * (screenPoint.z / along);
}

}  // namespace engine
