// Rotation and search helpers shared by the player's rigs.
#include "player/PlayerMath.h"

#include <algorithm>
#include <cmath>

namespace player_math {

engine::Quat FromToRotation(const engine::Vec3& from, const engine::Vec3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    // A direction of almost no length cannot be normalised, so it yields the identity instead of a
    // division by zero.
    if (lf < 1e-6f || lt < 1e-6f) return engine::Quat(1, 0, 0, 0);
    const engine::Vec3 a = from / lf, b = to / lt;
    const float d = glm::dot(a, b);
    if (d > 0.999999f) return engine::Quat(1, 0, 0, 0);
    // Here 1 + d and the cross product both shrink to nothing, so the general formula below would
    // have no axis left to normalise.
    if (d < -0.999999f) {
        // Opposite directions: half a turn about any axis square to `a`.
        engine::Vec3 axis = glm::cross(engine::Vec3(1, 0, 0), a);
        // The first cross product vanishes when `a` lies along x; y is then certain to be square
        // to it.
        if (glm::length(axis) < 1e-6f) axis = glm::cross(engine::Vec3(0, 1, 0), a);
        return glm::angleAxis(engine::math::kPi, glm::normalize(axis));
    }
    const engine::Vec3 c = glm::cross(a, b);
    // (1 + cos, axis * sin) points the same way as the half-angle quaternion, so normalising
    // replaces any trigonometry. At 90 degrees d = 0 and |c| = 1, which gives w = 0.707 = cos 45.
    return glm::normalize(engine::Quat(1.0f + d, c.x, c.y, c.z));
}

// Callers pass rate * dt, which can exceed 1 on a long frame; the clamp then lands on b instead of
// swinging past it.
engine::Quat SlerpClamped(const engine::Quat& a, const engine::Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f)));
}

engine::Quat NlerpClamped(const engine::Quat& a, const engine::Quat& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Take the short way: flip b onto a's hemisphere.
    const engine::Quat bb = glm::dot(a, b) < 0.0f ? -b : b;
    engine::Quat q(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                   a.z + (bb.z - a.z) * t);
    // A straight blend cuts inside the unit sphere: halfway between the identity and a 90 degree
    // turn the length is about 0.92, hence the division.
    const float len = glm::length(q);
    return len > 1e-9f ? q / len : engine::Quat(1, 0, 0, 0);
}

float LerpClamped(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

engine::Vec3 LerpClamped(const engine::Vec3& a, const engine::Vec3& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// A child is tested before its own subtree, and that subtree before the next sibling. The root's
// own name is not tested.
engine::GameObject* FindDescendant(engine::GameObject& root, std::string_view name) {
    for (engine::GameObject* child : root.transform().children()) {
        if (!child) continue;
        if (child->name() == name) return child;
        if (engine::GameObject* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace player_math
