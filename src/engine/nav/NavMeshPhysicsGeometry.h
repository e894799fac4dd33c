// Static colliders as navigation mesh geometry: boxes, spheres, capsules and triangle
// meshes on objects that no Rigidbody moves. Kept apart from the navigation core so
// navigation builds and tests without the physics module.
#pragma once

namespace engine {

class Scene;
struct NavMeshGeometryFilter;
class NavMeshInput;

class NavMeshPhysicsGeometry {
public:
    // Registers the collector with NavMeshGeometry (idempotent). Linking this library
    // whole does it at start-up; calling it makes sure.
    static void Install();
    // The collector itself: enabled, solid (not trigger) colliders on active objects
    // with no enabled Rigidbody on them or above them.
    static void Collect(const Scene& scene, const NavMeshGeometryFilter& filter, NavMeshInput& out);
};

}  // namespace engine
