// Orbit, zoom and the swing back behind the target, after everything else has moved.
#include "effects/CameraOrbit.h"

#include <algorithm>
#include <cmath>

#include "effects/EffectMath.h"
#include "engine/input/Input.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Time.h"

// Drag and scroll input become a yaw, a pitch and a wanted distance, from which the camera is
// placed around its target. Start seeds the angles from the camera's current rotation, so the
// first frame doesn't jump to another direction. LateUpdate then adds input to those angles,
// limits them, eases the distance and rebuilds the whole pose, so rotation or position set
// elsewhere is overwritten while a target exists.
HC_DEFINE_COMPONENT(CameraOrbit) {
    using C = CameraOrbit;
    t.field("target", &C::target);
    t.field("targetHeight", &C::targetHeight);
    t.field("distance", &C::distance);
    t.field("maxDistance", &C::maxDistance);
    t.field("minDistance", &C::minDistance);
    t.field("xSpeed", &C::xSpeed);
    t.field("ySpeed", &C::ySpeed);
    t.field("yMinLimit", &C::yMinLimit);
    t.field("yMaxLimit", &C::yMaxLimit);
    t.field("zoomRate", &C::zoomRate);
    t.field("rotationDampening", &C::rotationDampening);
    t.field("zoomDampening", &C::zoomDampening);
}

void CameraOrbit::Start() {
    const engine::Vec3 angles = transform().eulerAngles();
    xDeg_ = angles.y;
    // Euler angles come back in [0, 360); a camera tilted up reads as 350, not -10.
    yDeg_ = engine::math::WrapAngle180(angles.x);
    currentDistance_ = desiredDistance_ = correctedDistance_ = distance;
}

namespace {
// Wraps by one turn at most, so 370 becomes 10 before clamping. Ordering the bounds matters
// because std::clamp is undefined when low exceeds high.
float ClampPitch(float angle, float lo, float hi) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, std::min(lo, hi), std::max(lo, hi));
}
}  // namespace

void CameraOrbit::LateUpdate() {
    engine::GameObject* t = target.Get();
    if (!t) return;
    const float dt = engine::Time::deltaTime();
    if (engine::Input::GetMouseButton(0) && !engine::Input::IsPointerOverUi()) {
        xDeg_ += engine::Input::GetAxis("Mouse X") * xSpeed * 0.02f;
        yDeg_ -= engine::Input::GetAxis("Mouse Y") * ySpeed * 0.02f;
    } else if (engine::Input::GetAxis("Vertical") != 0.0f || engine::Input::GetAxis("Horizontal") != 0.0f) {
        xDeg_ = effects::LerpAngle(xDeg_, t->transform().eulerAngles().y, rotationDampening * dt);
    }
    yDeg_ = ClampPitch(yDeg_, yMinLimit, yMaxLimit);

    const float lo = std::min(minDistance, maxDistance), hi = std::max(minDistance, maxDistance);
    // The step scales with distance: one scroll unit at distance 10, dt 0.02 and zoomRate 40 moves
    // it by 8, to 2.
    desiredDistance_ -= engine::Input::mouseScrollDelta().y * dt * zoomRate * std::fabs(desiredDistance_);
    desiredDistance_ = std::clamp(desiredDistance_, lo, hi);
    correctedDistance_ = desiredDistance_;
    currentDistance_ = engine::math::Lerp(currentDistance_, correctedDistance_,
                                          engine::math::Clamp01(dt * zoomDampening));
    // A starting distance outside the bounds is pulled in at once here, not eased.
    currentDistance_ = std::clamp(currentDistance_, lo, hi);

    const engine::Quat rotation = engine::math::Euler(yDeg_, xDeg_, 0.0f);
    // Backing off along the view direction and then raising by targetHeight keeps that raised
    // point on the view axis.
    const engine::Vec3 position = t->transform().position() - rotation * engine::math::kForward * currentDistance_ +
                                  engine::Vec3(0.0f, targetHeight, 0.0f);
    transform().setRotation(rotation);
    transform().setPosition(position);
}
