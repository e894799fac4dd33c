// Between the game's space and the renderer's. The game reads +Z as forward
// with +X to the right (a left-handed frame); the renderer is right-handed and
// looks down -Z. Mirroring z maps one onto the other without turning anything
// inside out: the same picture, with "right" still on the right of the screen.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/runtime/Math.h"

namespace engine::view {

// A point or direction of the game in the renderer's space (and back: the
// mirror is its own inverse).
constexpr glm::vec3 ToRender(const Vec3& p) {
    return {p.x, p.y, -p.z};
}
constexpr Vec3 FromRender(const glm::vec3& p) {
    return {p.x, p.y, -p.z};
}
// A rotation of the game as the renderer sees it: the axis is mirrored and the
// sense of turning flips with it.
inline glm::quat ToRender(const Quat& q) {
    return glm::quat(q.w, -q.x, -q.y, q.z);
}
inline Quat FromRender(const glm::quat& q) {
    return Quat(q.w, -q.x, -q.y, q.z);
}
// A local-to-world matrix of the game as a renderer world matrix (mirror on
// both sides, so meshes keep their winding).
glm::mat4 ToRender(const Mat4& m);

// Screen pixels: the game counts from the bottom left with y up, the
// renderer from the top left with y down. `height` is the viewport's.
constexpr glm::vec2 ToRenderPixel(const Vec2& p, float height) {
    return {p.x, height - p.y};
}
constexpr Vec2 FromRenderPixel(const glm::vec2& p, float height) {
    return {p.x, height - p.y};
}

}  // namespace engine::view
