// What a component learns when its object starts touching another collider.
// Handed to Component::OnCollisionEnter; valid for the duration of the call.
#pragma once

#include "engine/runtime/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Vec3 point{0.0f};                  // [Units: m] where the two touch, world space
    // The other collider's surface normal at `point`, pointing towards the
    // receiving object (a bullet hitting a wall gets the wall's outward normal).
    Vec3 normal{0.0f};
    // [Units: m/s] The other side's velocity minus the receiver's at `point`,
    // taken before the step resolved the contact (so it is the impact speed).
    Vec3 relativeVelocity{0.0f};
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
    Collider* thisCollider = nullptr;  // the receiving side's collider
};

}  // namespace engine
