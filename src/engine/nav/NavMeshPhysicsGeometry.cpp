// Turning static colliders into triangles for the navigation mesh build. Round shapes
// go in as their boxes: for walking they only need to block, and boxes keep builds fast.
#include "engine/nav/NavMeshPhysicsGeometry.h"

#include <cstdint>
#include <vector>

#include "engine/nav/NavMeshGeometry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"

namespace engine {

namespace {

// Walks from the collider's own object up to the top of the hierarchy. One enabled Rigidbody
// anywhere on that path rules the collider out, while disabled ones are ignored.
bool IsStatic(const Collider& c) {
    if (!c.enabled() || c.isTrigger()) return false;
    for (const Transform* t = &c.gameObject().transform(); t; t = t->parent()) {
        // Anything a body carries moves, so it is no ground to build paths on.
        for (const Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
            if (rb->enabled()) return false;
    }
    return true;
}

// AddBox wants world-space values, so the centre goes through the whole transform while the half
// extents take only the scale: a half extent of 1 under a scale of 2 becomes 2. The rotation is
// passed on separately.
void AddScaledBox(const Transform& t, const Vec3& center, const Vec3& halfExtents,
                  NavMeshInput& out) {
    const Vec3 scale = glm::abs(t.lossyScale());
    out.AddBox(t.TransformPoint(center), halfExtents * scale, t.rotation());
}

}  // namespace

void NavMeshPhysicsGeometry::Install() {
    NavMeshGeometry::AddCollector("physics colliders", &Collect);
}

void NavMeshPhysicsGeometry::Collect(const Scene& scene, const NavMeshGeometryFilter& filter,
                                     NavMeshInput& out) {
    // Objects and their components are visited in stored order, which sets the triangle order and
    // so feeds into NavMeshInput::Hash.
    for (GameObject* go : scene.AllObjects()) {
        if (!filter.Accepts(*go)) continue;
        const Transform& t = go->transform();
        for (const auto& comp : go->components()) {
            const auto* c = dynamic_cast<const Collider*>(comp.get());
            if (!c || !IsStatic(*c)) continue;
            if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
                // The collider stores full edge lengths, AddBox takes halves: a size of (2, 1, 4)
                // becomes (1, 0.5, 2).
                AddScaledBox(t, box->center(), glm::abs(box->size()) * 0.5f, out);
            } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
                const float r = std::abs(sphere->radius());
                AddScaledBox(t, sphere->center(), Vec3(r), out);
            } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(c)) {
                const float r = std::abs(capsule->radius());
                Vec3 half(r);
                const int axis = capsule->direction();
                // The height runs from end to end along the chosen axis and never counts for less
                // than the radius. Radius 0.5 and height 2 on axis 1 give (0.5, 1, 0.5); with
                // height 0.6 that axis stays at 0.5. A direction outside 0..2 leaves a cube, which
                // also keeps half[axis] within its three elements.
                if (axis >= 0 && axis <= 2)
                    half[axis] = std::max(r, std::abs(capsule->height()) * 0.5f);
                AddScaledBox(t, capsule->center(), half, out);
            } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(c)) {
                std::vector<uint32_t> indices;
                indices.reserve(mesh->indices().size());
                // A negative index becomes the largest unsigned value, which AddMesh finds out of
                // range; it skips that triangle and still adds the rest of the mesh.
                for (int i : mesh->indices())
                    indices.push_back(i < 0 ? UINT32_MAX : static_cast<uint32_t>(i));
                out.AddMesh(mesh->vertices(), indices, t.localToWorldMatrix());
            }
        }
    }
}

namespace {
// Initialising this constant registers the collector at start-up. It can run before other files'
// statics are ready, because the registry creates its map on first use.
[[maybe_unused]] const bool gInstalled = (NavMeshPhysicsGeometry::Install(), true);
}  // namespace

}  // namespace engine
