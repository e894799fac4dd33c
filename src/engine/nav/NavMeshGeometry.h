// Where a scene's static geometry for the navigation mesh comes from.
// Navigation does not know colliders or renderers: modules that own geometry register a
// collector that adds the static triangles of a scene's objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/nav/NavMeshInput.h"

namespace engine {

class Scene;
class GameObject;

struct NavMeshGeometryFilter {
    uint32_t layerMask = 0xffffffffu;  // objects on layers outside the mask add nothing
    // Only objects inside this subtree count (a surface covering part of a level); null: the whole
    // scene.
    const GameObject* root = nullptr;
    bool Accepts(const GameObject& object) const;
};

class NavMeshGeometry {
public:
    // Adds the static triangles of the objects of `scene` that pass `filter`, in world space.
    using Collector = void (*)(const Scene& scene, const NavMeshGeometryFilter& filter,
                               NavMeshInput& out);

    // Registers a collector under a name (a second registration of the name replaces the first).
    static void AddCollector(const std::string& name, Collector collector);
    static void RemoveCollector(const std::string& name);
    static std::vector<std::string> CollectorNames();

    // Runs every collector, in the order of their names so the triangle order (and
    // with it the cache key) does not depend on start-up order.
    static void Collect(const Scene& scene, const NavMeshGeometryFilter& filter, NavMeshInput& out);
};

}  // namespace engine
