// Small helpers the player's rigs share: rotations between directions and finding a child by name.
#pragma once

#include <string_view>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Math.h"

namespace player_math {

// The shortest rotation that turns direction `from` onto direction `to` (both non-zero).
engine::Quat FromToRotation(const engine::Vec3& from, const engine::Vec3& to);

// Spherical interpolation with the factor clamped to 0..1, as a frame-rate step toward a target.
engine::Quat SlerpClamped(const engine::Quat& a, const engine::Quat& b, float t);
// Normalised linear interpolation with the factor clamped to 0..1.
engine::Quat NlerpClamped(const engine::Quat& a, const engine::Quat& b, float t);
// Linear interpolation with the factor clamped to 0..1.
float LerpClamped(float a, float b, float t);
engine::Vec3 LerpClamped(const engine::Vec3& a, const engine::Vec3& b, float t);

// The first object named `name` in the subtree below `root` (depth first, inactive included).
engine::GameObject* FindDescendant(engine::GameObject& root, std::string_view name);

}  // namespace player_math
