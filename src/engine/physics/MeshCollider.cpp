// Mesh colliders: the designer's mesh is welded once and kept while it is
// unchanged, so a rescale only multiplies the clean vertices again.
#include "engine/physics/MeshCollider.h"

#include <cstring>

#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/MeshWelder.h"
#include "engine/runtime/Log.h"

namespace engine {

namespace {
// Hashes the raw bytes, so a change of vertex order or of a single bit counts as a new mesh.
uint64_t Fingerprint(const std::vector<Vec3>& v, const std::vector<int>& i, bool convex) {
    uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t k = 0; k < n; ++k) h = (h ^ p[k]) * 1099511628211ULL;
    };
    mix(v.data(), v.size() * sizeof(Vec3));
    mix(i.data(), i.size() * sizeof(int));
    // The lengths mark where one array ends and the next begins, so the same bytes split
    // differently hash differently.
    const uint64_t sizes[3] = {v.size(), i.size(), convex ? 1u : 0u};
    mix(sizes, sizeof(sizes));
    return h;
}
}  // namespace

HC_DEFINE_COMPONENT(MeshCollider) {
    t.field("vertices", &MeshCollider::vertices_);
    t.field("indices", &MeshCollider::indices_);
    t.field("convex", &MeshCollider::convex_);
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // Does nothing until the collider has joined the world; the stored mesh is then read when the
    // shape is first built. Bad indices are sorted out by the welder, not here.
    ShapeChanged();
}

void MeshCollider::setConvex(bool value) {
    if (convex_ == value) return;
    convex_ = value;
    ShapeChanged();
}

int MeshCollider::triangleCount() const {
    return welded_ ? welded_->triangleCount() : 0;
}

std::unique_ptr<physics_detail::ColliderShape> MeshCollider::BuildShape(
    const Vec3& lossyScale) const {
    using namespace physics_detail;
    // Added by code, a collider gets its mesh after it joined: until then it is simply empty.
    if (vertices_.empty() && indices_.empty()) return nullptr;
    const uint64_t fp = Fingerprint(vertices_, indices_, convex_);
    // The scale is not part of the fingerprint, so a rescale reuses the welded mesh. The cache
    // members are mutable because this method is const.
    if (!welded_ || fp != weldedFingerprint_) {
        auto mesh = std::make_shared<WeldedMesh>(MeshWelder::Weld(vertices_, indices_));
        const std::string problems = mesh->Problems();
        // Logged only after a fresh weld, so rescaling does not repeat it.
        if (!problems.empty()) LogWarning("MeshCollider on '{}': {}", name(), problems);
        welded_ = std::move(mesh);
        weldedFingerprint_ = fp;
    }
    // An empty result stays cached too, so building again with the same data skips the weld but
    // logs the error again.
    if (welded_->triangleCount() == 0) {
        LogError(
            "MeshCollider on '{}': the mesh has no usable triangle; the collider stays out of the "
            "world",
            name());
        return nullptr;
    }
    std::vector<btVector3> verts;
    verts.reserve(welded_->vertices.size());
    // Scaling comes after welding, so the weld tolerance applies in the object's frame, whatever
    // its scale.
    for (const Vec3& v : welded_->vertices) verts.push_back(ToBt(v * lossyScale));
    // The scaled vertices are handed over but the indices are copied, which leaves the cached mesh
    // whole for the next build.
    auto shape = ColliderShape::Mesh(std::move(verts), welded_->indices, convex_);
    if (!shape)
        LogError(
            "MeshCollider on '{}': the mesh gave no shape; the collider stays out of the world",
            name());
    return shape;
}

}  // namespace engine
