// Conversions between the engine's glm types and Bullet's, and finiteness checks.
// Internal to the physics module: game code never sees Bullet types.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "engine/runtime/Math.h"

namespace engine::physics_detail {

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 ToVec3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Both libraries use Hamilton quaternions; only the member order differs.
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

inline bool IsFinite(float v) {
    return std::isfinite(v);
}
inline bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline bool IsFinite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
inline bool IsFinite(const btTransform& t) {
    const btQuaternion q = t.getRotation();
    return IsFinite(t.getOrigin()) && std::isfinite(q.x()) && std::isfinite(q.y()) &&
           std::isfinite(q.z()) && std::isfinite(q.w());
}

}  // namespace engine::physics_detail
