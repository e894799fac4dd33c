// The radar's map. Its axes are the centre's right and forward laid flat, so a thing to the
// camera's right shows right of the middle whichever way the camera faces.
#include "enemies/MiniMap.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"

HC_DEFINE_COMPONENT(MiniMap) {
    t.field("mt_target", &MiniMap::mt_target);
    t.field("mf_zoomLevel", &MiniMap::mf_zoomLevel);
    t.op("FindCentre", &MiniMap::FindCentre);
}

void MiniMap::Start() {
    if (!mt_target) Invoke("FindCentre", kFindCentreAfter);
}

void MiniMap::FindCentre() {
    // The camera the frame is drawn from: a scene may keep a camera tagged "MainCamera" of its
    // own besides the rig's, which is off while the rig's draws.
    if (engine::Camera* drawn = engine::Camera::main()) {
        mt_target = &drawn->gameObject();
    } else if (engine::GameObject* cam = engine::GameObject::FindWithTag("MainCamera")) {
        mt_target = cam;
    }
}

void MiniMap::LateUpdate() {
    // The centre follows the camera that is drawn (the rig's once an intro shot hands over).
    if (engine::Camera* drawn = engine::Camera::main(); drawn && &drawn->gameObject() != mt_target.Get())
        mt_target = &drawn->gameObject();
    UpdateAxes();
}

void MiniMap::UpdateAxes() {
    const engine::GameObject* centre = mt_target.Get();
    if (!centre) return;
    const engine::Vec3 right = centre->transform().right();
    const engine::Vec3 forward = centre->transform().forward();
    const auto flat = [](engine::Vec3 v, engine::Vec2 fallback) {
        const engine::Vec2 f(v.x, v.z);
        const float len = glm::length(f);
        return len > 1e-4f ? f / len : fallback;
    };
    xRot = flat(right, xRot);
    yRot = flat(forward, yRot);
}

engine::Vec2 MiniMap::TransformPosition(const engine::Vec3& position) const {
    const engine::GameObject* centre = mt_target.Get();
    const engine::Vec3 c = centre ? centre->transform().position() : engine::Vec3(0.0f);
    const engine::Vec2 d(position.x - c.x, position.z - c.z);
    return engine::Vec2(glm::dot(d, xRot), glm::dot(d, yRot)) * mf_zoomLevel;
}

engine::Vec3 MiniMap::TransformRotation(const engine::Quat& rotation) const {
    const engine::GameObject* centre = mt_target.Get();
    const float centreYaw = centre ? centre->transform().eulerAngles().y : 0.0f;
    return engine::Vec3(0.0f, 0.0f, centreYaw - engine::math::ToEuler(rotation).y);
}

engine::Vec2 MiniMap::ClampInMap(engine::Vec2 point) const {
    const auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
    if (!rect) return point;
    const engine::ui::Rect r = rect->rect();
    return engine::Vec2(std::clamp(point.x, r.min.x, r.max.x), std::clamp(point.y, r.min.y, r.max.y));
}
