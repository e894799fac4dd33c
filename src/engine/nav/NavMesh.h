// A built navigation mesh: Detour's tiled polygon mesh and the queries game code makes on it.
// Made by NavMeshBuilder or read back by NavMeshCache; the navigation system moves agents on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// What a ray along the mesh surface found (NavMesh::Raycast).
struct NavMeshHit {
    Vec3 position{0.0f};  // where the ray stopped: the blocking edge, or the end point
    Vec3 normal{0.0f};  // the blocking edge's normal in the ground plane; zero when nothing blocked
    float distance = 0.0f;  // from the (snapped) start to `position` [Units: m]
    bool hit = false;       // an edge of the mesh blocked the ray before its end
};

enum class NavMeshPathStatus {
    Complete,  // reaches the target
    Partial,   // the target is cut off; the path ends at the reachable point nearest to it
    Invalid,   // no mesh near the start or the target
};

class NavMesh {
public:
    // Walkable polygons carry this flag: Detour's query filter skips polygons whose flags are 0.
    static constexpr uint16_t kWalkableFlag = 0x01;
    // Longest path a query returns, in polygons.
    static constexpr int kMaxPathPolygons = 4096;

    // The tile grid the polygons are laid out on.
    struct TileGrid {
        Vec3 origin{0.0f};
        float tileWidth = 0.0f;  // along x [Units: m]
        float tileDepth = 0.0f;  // along z [Units: m]
        int maxTiles = 0;
        int maxPolygonsPerTile = 0;
    };

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // A mesh from Detour tile blobs (dtCreateNavMeshData's format). Every count,
    // index and coordinate is checked before Detour sees the data, so a damaged
    // blob gives null and a message in `error`, never a crash.
    static std::unique_ptr<NavMesh> FromTiles(const TileGrid& grid,
                                              const std::vector<std::vector<unsigned char>>& tiles,
                                              std::string& error);
    // The grid and the tiles as bytes, and back (checked like FromTiles).
    std::vector<unsigned char> Serialize() const;
    static std::unique_ptr<NavMesh> Deserialize(const std::vector<unsigned char>& bytes,
                                                std::string& error);

    int tileCount() const { return tileCount_; }
    int polygonCount() const { return polygonCount_; }
    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }
    const TileGrid& grid() const { return grid_; }

    // ---- queries (main thread) ----
    // The nearest point of the mesh within `maxDistance` of `point`. [Units: m]
    bool SamplePosition(const Vec3& point, float maxDistance, Vec3& onMesh) const;
    // The corners of the shortest path from `from` (snapped onto the mesh within 2 m
    // across, 4 m up or down) to `to` (brought onto the mesh from up to 50 m away), first
    // corner the start, last the end. Partial: the path ends at the reachable point
    // nearest to `to`. Invalid (no corners): no mesh near `from` or `to`, or bad input.
    NavMeshPathStatus CalculatePath(const Vec3& from, const Vec3& to,
                                    std::vector<Vec3>& corners) const;
    // Walks a straight line along the mesh surface from `from` (snapped as in
    // CalculatePath) towards `to`. Returns true when an edge of the
    // mesh (a wall, a drop) blocks the line; `hit` says where. Lines of sight and
    // "can I walk straight there" checks. False, with `hit.position` = `from`, when
    // `from` is not near the mesh at all.
    bool Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit) const;

    // The nearest walkable polygon within a box of `halfExtents` around `point`:
    // 0 when there is none (or the point is not finite). [Units: m]
    uint32_t FindNearestPolygon(const Vec3& point, const Vec3& halfExtents, Vec3& onMesh) const;
    // Nearest point of the mesh to `point`, looking ever further afield up to
    // `maxDistance` horizontally: the way destinations off the mesh are brought onto it.
    uint32_t FindNearestPolygonWidening(const Vec3& point, float maxDistance, Vec3& onMesh) const;
    // A fingerprint of the tiles, to tell one mesh from another (tests, the cache).
    uint64_t ContentHash() const;
    // Every walkable polygon as indices into `vertices` (each tile's vertices appended in turn),
    // for tools that hand the same mesh to another program.
    void ExportPolygons(std::vector<Vec3>& vertices, std::vector<std::vector<uint32_t>>& polygons) const;

    // ---- for the navigation system ----
    dtNavMesh* detour() const { return mesh_.get(); }
    // A query object shared by all main-thread users of this mesh.
    dtNavMeshQuery* query() const { return query_.get(); }
    const dtQueryFilter& filter() const { return *filter_; }

private:
    NavMesh();
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    TileGrid grid_;
    int tileCount_ = 0;
    int polygonCount_ = 0;
    Vec3 boundsMin_{0.0f};
    Vec3 boundsMax_{0.0f};
};

}  // namespace engine
