// The registry of geometry collectors for navigation mesh builds.
#include "engine/nav/NavMeshGeometry.h"

#include <map>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"

namespace engine {

namespace {
// The map is created on the first call, so a collector can register from a static initialiser in
// another source file whatever order those run in. Being a std::map, it stays sorted by name.
std::map<std::string, NavMeshGeometry::Collector>& Collectors() {
    static std::map<std::string, NavMeshGeometry::Collector> collectors;
    return collectors;
}
}  // namespace

bool NavMeshGeometryFilter::Accepts(const GameObject& object) const {
    // Layer n is tested against bit n, so layer 3 needs bit value 8 in the mask.
    if (!(layerMask & (1u << static_cast<unsigned>(object.layer())))) return false;
    if (!object.activeInHierarchy() || object.IsDestroyPending()) return false;
    // The root is compared by address first, so it counts as part of its own subtree.
    if (root && &object != root && !object.transform().IsChildOf(root->transform())) return false;
    return true;
}

void NavMeshGeometry::AddCollector(const std::string& name, Collector collector) {
    // A null collector is ignored, because Collect calls every entry without checking it.
    if (collector) Collectors()[name] = collector;
}

void NavMeshGeometry::RemoveCollector(const std::string& name) {
    Collectors().erase(name);
}

std::vector<std::string> NavMeshGeometry::CollectorNames() {
    std::vector<std::string> out;
    for (const auto& [name, c] : Collectors()) out.push_back(name);
    return out;
}

void NavMeshGeometry::Collect(const Scene& scene, const NavMeshGeometryFilter& filter,
                              NavMeshInput& out) {
    // Triangles are appended to whatever `out` already holds.
    for (const auto& [name, c] : Collectors()) c(scene, filter, out);
}

}  // namespace engine
