// Vector and rotation types shared by the engine and the game.
// World axes: +X right, +Y up, +Z forward; Euler angles in degrees, applied Z, then X, then Y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA, each channel 0..1.
using Color = glm::vec4;

namespace math {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kUp{0, 1, 0};

// Rotation from Euler degrees (x = pitch, y = yaw, z = roll), the order the
// game's designer data uses: roll first, then pitch, then yaw.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
// The inverse of Euler(), each angle in [0, 360).
Vec3 ToEuler(const Quat& q);
// A rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
// Wraps an angle in degrees to [0, 360).
float WrapAngle360(float degrees);
// Wraps an angle in degrees to (-180, 180].
float WrapAngle180(float degrees);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
// Signed smallest difference b - a in degrees, in (-180, 180].
float DeltaAngle(float a, float b);
}  // namespace math

}  // namespace engine
