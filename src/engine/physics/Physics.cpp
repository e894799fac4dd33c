// The scene queries game code calls. Arguments are checked here, once, so
// the Bullet side only ever sees finite rays and positive radii.
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Log.h"

namespace engine {

using physics_detail::IsFinite;
using physics_detail::QueryFilter;

namespace {

// Bullet needs an end point; no level is anywhere near this long.
constexpr float kLongestRay = 100000.0f;
// Shorter directions than this have no usable heading.
constexpr float kMinDirection = 1e-6f;

// The service is created on first use, so a query works even before Install(). Nothing syncs
// transforms at the start of the frame until the service is installed, though.
physics_detail::PhysicsWorld& W() {
    return PhysicsSystem::Get().world();
}

// The mask turns unsigned so that the right shift in PhysicsWorld::Accepts brings in zeros:
// kAllLayers, which is -1, becomes 0xFFFFFFFF and every layer bit reads as set.
QueryFilter Filter(int32_t layerMask, bool queryTriggers) {
    QueryFilter f;
    f.layerMask = static_cast<uint32_t>(layerMask);
    f.triggers = queryTriggers;
    return f;
}

// Unit direction and usable length, or false (logged) for arguments no query can use.
bool PrepareCast(const char* what, const Vec3& origin, const Vec3& direction, float& maxDistance,
                 Vec3& unit) {
    // The distance is tested for NaN only, because infinity is the default reach and is cut down
    // further on.
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
        LogError("Physics::{}: origin, direction and distance must be finite numbers; no hit",
                 what);
        return false;
    }
    const float len = glm::length(direction);
    // The negated comparison also turns away a NaN length, which a plain `len <= kMinDirection`
    // would let through.
    if (!(len > kMinDirection)) {
        LogError("Physics::{}: the direction is zero; no hit", what);
        return false;
    }
    // No reach means no hit, which is an ordinary answer and not logged. It comes after the checks
    // above, so bad vectors are still reported when the distance is 0.
    if (maxDistance <= 0.0f) return false;
    // Writes back to the caller's variable: infinity becomes 100000, which keeps origin + unit *
    // maxDistance finite.
    maxDistance = std::min(maxDistance, kLongestRay);
    // The length of the direction does not scale the reach: (0, 0, -4) with a distance of 10 gives
    // the unit (0, 0, -1) and still 10 m.
    unit = direction / len;
    return true;
}

}  // namespace

// The other two overloads end up here. `hit` is left untouched when the arguments are refused. The
// world takes either one closest hit or a list, and the null pointer says which is not wanted.
bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                      int32_t layerMask, RaycastHit& hit, bool queryTriggers) {
    Vec3 unit;
    if (!PrepareCast("Raycast", origin, direction, maxDistance, unit)) return false;
    return W().Raycast(origin, unit, maxDistance, Filter(layerMask, queryTriggers), &hit, nullptr);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      int32_t layerMask, bool queryTriggers) {
    return Raycast(origin, direction, maxDistance, layerMask, hit, queryTriggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                      int32_t layerMask, bool queryTriggers) {
    // The full overload needs a hit to write to, so the yes/no form gives it a throwaway and
    // shares the same checks.
    RaycastHit ignored;
    return Raycast(origin, direction, maxDistance, layerMask, ignored, queryTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, int32_t layerMask,
                                            bool queryTriggers) {
    std::vector<RaycastHit> hits;
    Vec3 unit;
    // Refused arguments and a ray that meets nothing both give an empty list; only the log tells
    // them apart.
    if (!PrepareCast("RaycastAll", origin, direction, maxDistance, unit)) return hits;
    W().Raycast(origin, unit, maxDistance, Filter(layerMask, queryTriggers), nullptr, &hits);
    return hits;
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, int32_t layerMask, RaycastHit& hit,
                       bool queryTriggers) {
    // The segment brings its own length, so PrepareCast and its distance cap are not used here.
    if (!IsFinite(start) || !IsFinite(end)) {
        LogError("Physics::Linecast: start and end must be finite; no hit");
        return false;
    }
    const Vec3 d = end - start;
    const float len = glm::length(d);
    if (!(len > kMinDirection)) return false;  // a line of no length crosses nothing
    // The division is safe from zero only because of the test above. From (0, 1, 0) to (0, 1, 6)
    // the ray runs along (0, 0, 1) for 6 m.
    return W().Raycast(start, d / len, len, Filter(layerMask, queryTriggers), &hit, nullptr);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, int32_t layerMask,
                       bool queryTriggers) {
    return Linecast(start, end, layerMask, hit, queryTriggers);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, int32_t layerMask, bool queryTriggers) {
    RaycastHit ignored;
    return Linecast(start, end, layerMask, ignored, queryTriggers);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                         int32_t layerMask, RaycastHit& hit, bool queryTriggers) {
    // Tested before PrepareCast, so a bad radius is the one error logged even if the direction is
    // bad too.
    if (!std::isfinite(radius) || radius < 0.0f) {
        LogError("Physics::SphereCast: radius {} must be a finite number, 0 or more; no hit",
                 radius);
        return false;
    }
    Vec3 unit;
    if (!PrepareCast("SphereCast", origin, direction, maxDistance, unit)) return false;
    // A sphere too small for Bullet's sweep is a ray.
    if (radius < 1e-4f)
        return W().Raycast(origin, unit, maxDistance, Filter(layerMask, queryTriggers), &hit,
                           nullptr);
    // Only radii of 1e-4 and up get here; a radius of 0 or 0.00005 has already been answered by
    // the ray.
    return W().SphereCast(origin, radius, unit, maxDistance, Filter(layerMask, queryTriggers),
                          &hit);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance, int32_t layerMask, bool queryTriggers) {
    return SphereCast(origin, radius, direction, maxDistance, layerMask, hit, queryTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int32_t layerMask,
                                              bool queryTriggers) {
    std::vector<Collider*> out;
    if (!IsFinite(center) || !std::isfinite(radius) || radius < 0.0f) {
        LogError(
            "Physics::OverlapSphere: centre and radius must be finite and the radius 0 or more; "
            "nothing found");
        return out;
    }
    // The last two arguments choose the answer: a list of all colliders here, a single flag in
    // CheckSphere.
    W().OverlapSphere(center, radius, Filter(layerMask, queryTriggers), &out, nullptr);
    return out;
}

bool Physics::CheckSphere(const Vec3& center, float radius, int32_t layerMask, bool queryTriggers) {
    if (!IsFinite(center) || !std::isfinite(radius) || radius < 0.0f) {
        LogError(
            "Physics::CheckSphere: centre and radius must be finite and the radius 0 or more; "
            "nothing found");
        return false;
    }
    // Starts false because the world is only asked to report a touch. Passing no list spares
    // CheckSphere from building one.
    bool any = false;
    W().OverlapSphere(center, radius, Filter(layerMask, queryTriggers), nullptr, &any);
    return any;
}

Vec3 Physics::gravity() {
    return W().gravity();
}

// A refused value leaves the old gravity in force. An accepted one is also applied to the bodies
// already in the world.
PhysicsStatus Physics::setGravity(const Vec3& g) {
    if (!IsFinite(g)) {
        LogError("Physics::setGravity: gravity must be finite; ignored");
        return PhysicsStatus::InvalidValue;
    }
    W().setGravity(g);
    return PhysicsStatus::Ok;
}

bool Physics::queriesHitBackfaces() {
    return W().hitBackfaces;
}
// The flag lives on the PhysicsWorld and not in Bullet's world, so it survives the fresh Bullet
// world DropScene makes for each scene.
void Physics::setQueriesHitBackfaces(bool value) {
    W().hitBackfaces = value;
}
// The same call OnInput makes at the start of the frame, so calling it by hand only brings that
// work forward.
void Physics::SyncTransforms() {
    W().SyncTransforms();
}

}  // namespace engine
