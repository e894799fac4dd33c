// Euler conversions and angle helpers.
// The Euler order matches how designers author rotations in the scene data.
#include "engine/runtime/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quat Euler(const Vec3& d) {
    Quat qx = glm::angleAxis(d.x * kDeg2Rad, kRight);
    Quat qy = glm::angleAxis(d.y * kDeg2Rad, kUp);
    Quat qz = glm::angleAxis(d.z * kDeg2Rad, kForward);
    return glm::normalize(qy * qx * qz);
}

Vec3 ToEuler(const Quat& qIn) {
    // Worked in double: near straight up or down the angles come from small
    // differences, and in float a pitch of 89.5 degrees lost the roll entirely.
    const glm::dquat q = glm::normalize(glm::dquat(qIn.w, qIn.x, qIn.y, qIn.z));
    if (!std::isfinite(q.w)) return Vec3(0.0f);
    // Rotation matrix entries of R = Ry * Rx * Rz.
    const glm::dmat3 m = glm::mat3_cast(q);        // column-major: m[col][row]
    const double cx = std::hypot(m[0][1], m[1][1]);  // |cos(pitch)| from r10, r11
    const double x = std::atan2(-m[2][1], cx);      // -r12 = sin(pitch)
    double y, z;
    if (cx > 1e-6) {
        y = std::atan2(m[2][0], m[2][2]);  // r02, r22
        z = std::atan2(m[0][1], m[1][1]);  // r10, r11
    } else {
        // Gimbal lock: yaw and roll turn about the same axis; fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0;
    }
    constexpr double kToDeg = 180.0 / 3.14159265358979323846;
    auto wrap = [](double d) {
        float r = WrapAngle360(static_cast<float>(d * kToDeg));
        return r == 0.0f ? 0.0f : r;  // no -0
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f || !std::isfinite(len)) return Quat(1, 0, 0, 0);
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) < 0.99f ? kUp : kForward, f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float WrapAngle360(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

float WrapAngle180(float d) {
    float r = WrapAngle360(d);
    return r > 180.0f ? r - 360.0f : r;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float DeltaAngle(float a, float b) { return WrapAngle180(b - a); }

}  // namespace engine::math
