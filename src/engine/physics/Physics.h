// The physics module's one header for game code: the components, and the scene
// queries (rays, lines, sphere casts, overlaps) with the world's settings.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsStatus.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;    // the collider's body, if any
    Vec3 point{0.0f};                  // [Units: m] world space
    Vec3 normal{0.0f};                 // unit surface normal, facing the caster
    float distance =
        0.0f;  // [Units: m] from the origin (for sphere casts: how far the sphere moved)
};

// Queries see the colliders in the world as of the last synchronisation: the
// start of each frame and each physics step (or SyncTransforms()). Triggers are
// skipped unless `queryTriggers`; a collider is seen when bit `layer` of its
// object is set in `layerMask`. A ray or sphere that starts inside a collider
// does not hit it. Non-finite arguments are refused with a logged error.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int32_t kAllLayers = ~0;
    // Every layer but "Ignore Raycast" (2).
    static constexpr int32_t kDefaultRaycastLayers = ~(1 << 2);

    // The closest hit along the ray within `maxDistance` (infinity allowed).
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                        int32_t layerMask, RaycastHit& hit, bool queryTriggers = false);
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int32_t layerMask = kDefaultRaycastLayers,
                        bool queryTriggers = false);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        int32_t layerMask = kDefaultRaycastLayers, bool queryTriggers = false);
    // Every collider the ray crosses, once each, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance = kInfinity,
                                              int32_t layerMask = kDefaultRaycastLayers,
                                              bool queryTriggers = false);
    // The first hit on the segment from `start` to `end`.
    static bool Linecast(const Vec3& start, const Vec3& end, int32_t layerMask, RaycastHit& hit,
                         bool queryTriggers = false);
    static bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit,
                         int32_t layerMask = kDefaultRaycastLayers, bool queryTriggers = false);
    static bool Linecast(const Vec3& start, const Vec3& end,
                         int32_t layerMask = kDefaultRaycastLayers, bool queryTriggers = false);
    // A sphere of `radius` moved from `origin` along `direction`: the first
    // collider it touches. Colliders it already overlaps at the start are skipped.
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                           float maxDistance, int32_t layerMask, RaycastHit& hit,
                           bool queryTriggers = false);
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int32_t layerMask = kDefaultRaycastLayers,
                           bool queryTriggers = false);
    // Every collider whose shape touches or lies inside the sphere (exact, not bounding boxes).
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                                int32_t layerMask = kAllLayers,
                                                bool queryTriggers = false);
    // Whether any collider touches the sphere.
    static bool CheckSphere(const Vec3& center, float radius,
                            int32_t layerMask = kDefaultRaycastLayers, bool queryTriggers = false);

    // [Units: m/s²] Default (0, −9.81, 0).
    static Vec3 gravity();
    static PhysicsStatus setGravity(const Vec3& g);
    // Whether rays hit mesh triangles from behind (default false: a triangle is
    // solid on the side its corners wind clockwise when seen from, i.e. the
    // side (b − a) × (c − a) points to).
    static bool queriesHitBackfaces();
    static void setQueriesHitBackfaces(bool value);
    // Brings the world up to date with every transform now, for a query right
    // after teleporting objects.
    static void SyncTransforms();
};

}  // namespace engine
