// The navigation mesh: tile checks, Detour set-up, serialisation and path queries.
// Tile data is checked field by field here because Detour trusts whatever it is given.
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <fmt/format.h>

#include "engine/nav/HashStream.h"

namespace engine {

// Detour can be built with 64-bit references, which the uint32_t results of FindNearestPolygon
// would cut in half.
static_assert(sizeof(dtPolyRef) == 4, "the engine stores polygon references as 32-bit values");

namespace {

// Size of the query's node pool. A search that runs out of nodes yields the best route found so
// far, which CalculatePath then reports as Partial.
constexpr int kQueryNodes = 4096;
constexpr int kMaxCount = 1 << 20;  // any count above this in a tile is damage, not data
// Detour needs at least 10 bits of each reference for the salt.
constexpr int kRefBitsForTilesAndPolygons = 22;

// Rounds up to a multiple of 4, the padding Detour gives each tile section: 13 becomes 16 and 16
// stays 16.
int Align4(int64_t n) {
    return static_cast<int>((n + 3) & ~int64_t{3});
}

bool Finite3(const float* v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The smallest number of bits whose power of two reaches v: 1 needs 0, 1000 and 1024 both need 10.
// FromTiles rejects values above 2^20 first, which keeps the shift within range.
int BitsFor(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

// The exact size dtNavMesh::addTile lays out for a header's counts.
int64_t TileDataSize(const dtMeshHeader& h) {
    // A vertex is three floats, hence 12 bytes; a detail triangle is 4 bytes. The counts must
    // already be range-checked, since Align4 narrows each section's size to int.
    return Align4(sizeof(dtMeshHeader)) + Align4(int64_t{12} * h.vertCount) +
           Align4(int64_t{sizeof(dtPoly)} * h.polyCount) +
           Align4(int64_t{sizeof(dtLink)} * h.maxLinkCount) +
           Align4(int64_t{sizeof(dtPolyDetail)} * h.detailMeshCount) +
           Align4(int64_t{12} * h.detailVertCount) + Align4(int64_t{4} * h.detailTriCount) +
           Align4(int64_t{sizeof(dtBVNode)} * h.bvNodeCount) +
           Align4(int64_t{sizeof(dtOffMeshConnection)} * h.offMeshConCount);
}

// Everything Detour later indexes with is in range; an empty string when the tile is sound.
std::string CheckTile(const std::vector<unsigned char>& data, int maxPolygons) {
    // The header must be complete before it is copied out, and addTile takes the size as an int.
    if (data.size() < sizeof(dtMeshHeader) ||
        data.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return fmt::format("tile of {} bytes is too short or too long", data.size());
    dtMeshHeader h;
    std::memcpy(&h, data.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
        return "tile header is not a Detour tile";
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // This has to come before the size sum, where a negative count could cancel out an oversized
    // one.
    for (int c : counts)
        if (c < 0 || c > kMaxCount) return "tile header has a count out of range";
    // Exact equality is what keeps every section read below inside the buffer, so the loops need
    // no check against the end of the data.
    if (TileDataSize(h) != static_cast<int64_t>(data.size()))
        return fmt::format("tile counts need {} bytes but the tile has {}", TileDataSize(h),
                           data.size());
    if (h.polyCount > maxPolygons) return "tile has more polygons than the mesh allows";
    // The builder never makes off-mesh links; a tile claiming some is not ours.
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount)
        return "tile has off-mesh connections";
    // The polygon loop below reads one detail mesh per polygon with the same index.
    if (h.detailMeshCount != h.polyCount)
        return "tile detail mesh count differs from its polygon count";
    // A binary tree with one polygon per leaf has 2n - 1 nodes, so 10 polygons need at most 19.
    if (h.bvNodeCount > 2 * h.polyCount)
        return "tile bounding tree is larger than its polygons need";
    // Finiteness is tested first because comparisons with NaN are false and would let such bounds
    // through.
    if (!Finite3(h.bmin) || !Finite3(h.bmax) || h.bmin[0] > h.bmax[0] || h.bmin[1] > h.bmax[1] ||
        h.bmin[2] > h.bmax[2])
        return "tile bounds are not finite";
    if (!std::isfinite(h.walkableHeight) || !std::isfinite(h.walkableRadius) ||
        !std::isfinite(h.walkableClimb) || !std::isfinite(h.bvQuantFactor) ||
        (h.bvNodeCount > 0 && h.bvQuantFactor <= 0.0f))
        return "tile agent values are not finite";

    // Aligned copies of the sections, read in the order addTile lays them out.
    const unsigned char* p = data.data() + Align4(sizeof(dtMeshHeader));
    // Returns the start of the next section and moves p past it and its padding. The calls must
    // follow the tile layout; even the link section, whose result is dropped, has to be stepped
    // over.
    auto section = [&p](int64_t bytes) {
        const unsigned char* s = p;
        p += Align4(bytes);
        return s;
    };
    const unsigned char* verts = section(int64_t{12} * h.vertCount);
    const unsigned char* polys = section(int64_t{sizeof(dtPoly)} * h.polyCount);
    section(int64_t{sizeof(dtLink)} * h.maxLinkCount);  // rebuilt by addTile
    const unsigned char* details = section(int64_t{sizeof(dtPolyDetail)} * h.detailMeshCount);
    const unsigned char* detailVerts = section(int64_t{12} * h.detailVertCount);
    const unsigned char* detailTris = section(int64_t{4} * h.detailTriCount);
    const unsigned char* bvNodes = section(int64_t{sizeof(dtBVNode)} * h.bvNodeCount);

    for (int i = 0; i < h.vertCount; ++i) {
        float v[3];
        std::memcpy(v, verts + 12 * i, sizeof v);
        if (!Finite3(v)) return "tile has a non-finite vertex";
    }
    for (int i = 0; i < h.detailVertCount; ++i) {
        float v[3];
        std::memcpy(v, detailVerts + 12 * i, sizeof v);
        if (!Finite3(v)) return "tile has a non-finite detail vertex";
    }
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly poly;
        std::memcpy(&poly, polys + sizeof(dtPoly) * i, sizeof poly);
        // The upper limit is the length of the verts and neis arrays that the next loop indexes.
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON)
            return "tile polygon has a bad corner count";
        if (poly.getType() != DT_POLYTYPE_GROUND) return "tile polygon has an unknown type";
        for (int j = 0; j < poly.vertCount; ++j) {
            if (poly.verts[j] >= h.vertCount) return "tile polygon points past the vertices";
            // Zero is an edge without a neighbour, and n stands for polygon n - 1 of this tile, so
            // 1 to 10 are valid with 10 polygons. Edges marked DT_EXT_LINK lead to another tile
            // and hold no polygon index.
            const unsigned short n = poly.neis[j];
            if (n != 0 && !(n & DT_EXT_LINK) && n - 1 >= h.polyCount)
                return "tile polygon has a bad neighbour";
        }
        dtPolyDetail d;
        std::memcpy(&d, details + sizeof(dtPolyDetail) * i, sizeof d);
        // The bases are 32-bit unsigned, so a sum in that type could wrap around to a small number
        // and pass.
        if (int64_t{d.vertBase} + d.vertCount > h.detailVertCount ||
            int64_t{d.triBase} + d.triCount > h.detailTriCount)
            return "tile detail mesh points past its arrays";
        for (int t = 0; t < d.triCount; ++t) {
            const unsigned char* tri = detailTris + 4 * (int64_t{d.triBase} + t);
            // Indices below the polygon's corner count name its corners, the rest its extra detail
            // vertices: 4 corners and 2 extras allow 0 to 5. The fourth byte holds edge flags, not
            // an index.
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= poly.vertCount + d.vertCount)
                    return "tile detail triangle points past its vertices";
        }
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode node;
        std::memcpy(&node, bvNodes + sizeof(dtBVNode) * i, sizeof node);
        // A leaf holds a polygon index. An inner node holds a negative number, the count of nodes
        // to skip when its box is missed, so it cannot exceed the node count.
        if (node.i >= h.polyCount || node.i < -h.bvNodeCount)
            return "tile bounding tree points past its polygons";
    }
    return {};
}

// ---- byte streams for Serialize / Deserialize ----

class Writer {
public:
    // Appends the raw bytes in host byte order, so T must be plain data. Structs with padding are
    // better put field by field, as Serialize does with the grid, because padding bytes have no
    // fixed value and would change the hash.
    template <class T>
    void Put(const T& v) {
        const auto* b = reinterpret_cast<const unsigned char*>(&v);
        out.insert(out.end(), b, b + sizeof(T));
    }
    std::vector<unsigned char> out;
};

// A bounds-checked cursor over bytes it does not own: the vector must outlive the reader. A failed
// read leaves both the position and the output untouched.
class Reader {
public:
    explicit Reader(const std::vector<unsigned char>& b) : bytes_(b) {}
    template <class T>
    bool Get(T& v) {
        // pos_ never passes the end, so the subtraction cannot wrap, whereas adding a huge size to
        // pos_ could.
        if (bytes_.size() - pos_ < sizeof(T)) return false;
        std::memcpy(&v, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    // The length is checked before anything is allocated, so a false size of several gigabytes
    // costs nothing.
    bool GetBytes(std::vector<unsigned char>& v, size_t n) {
        if (bytes_.size() - pos_ < n) return false;
        v.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                 bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
        pos_ += n;
        return true;
    }
    bool AtEnd() const { return pos_ == bytes_.size(); }

private:
    const std::vector<unsigned char>& bytes_;
    size_t pos_ = 0;
};

constexpr uint32_t kSerialMagic = 0x4d4e4348;  // "HCNM"

}  // namespace

// Detour objects come from its own allocator, so plain delete would be wrong for them.
void NavMesh::MeshDeleter::operator()(dtNavMesh* m) const {
    dtFreeNavMesh(m);
}
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}

// Both are defined here, where Detour's headers are included, because destroying the filter needs
// the complete dtQueryFilter type.
NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

// Checks the grid and all tiles before Detour sees any of them, then builds the mesh from copies,
// so the caller keeps its vectors. Each failure returns null with the error set, and the
// unique_ptr frees whatever was built by then.
std::unique_ptr<NavMesh> NavMesh::FromTiles(const TileGrid& grid,
                                            const std::vector<std::vector<unsigned char>>& tiles,
                                            std::string& error) {
    error.clear();
    // Writing !(width > 0) also rejects NaN. Tile and polygon bits share one reference: 4096 tiles
    // (12 bits) with 1024 polygons each (10 bits) just fit into 22, and doubling either is
    // refused.
    if (!Finite3(&grid.origin.x) || !(grid.tileWidth > 0.0f) || !(grid.tileDepth > 0.0f) ||
        !std::isfinite(grid.tileWidth) || !std::isfinite(grid.tileDepth) || grid.maxTiles < 1 ||
        grid.maxPolygonsPerTile < 1 || grid.maxTiles > (1 << 20) ||
        grid.maxPolygonsPerTile > (1 << 20) ||
        BitsFor(static_cast<unsigned>(grid.maxTiles)) +
                BitsFor(static_cast<unsigned>(grid.maxPolygonsPerTile)) >
            kRefBitsForTilesAndPolygons) {
        error = "the tile grid is not usable (too many tiles or polygons per tile)";
        return nullptr;
    }
    if (tiles.empty() || static_cast<int>(tiles.size()) > grid.maxTiles) {
        error = fmt::format("{} tiles do not fit a grid of {}", tiles.size(), grid.maxTiles);
        return nullptr;
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
        std::string why = CheckTile(tiles[i], grid.maxPolygonsPerTile);
        if (!why.empty()) {
            error = fmt::format("tile {}: {}", i, why);
            return nullptr;
        }
    }

    std::unique_ptr<NavMesh> nav(new NavMesh());
    nav->mesh_.reset(dtAllocNavMesh());
    nav->query_.reset(dtAllocNavMeshQuery());
    nav->filter_ = std::make_unique<dtQueryFilter>();
    if (!nav->mesh_ || !nav->query_) {
        error = "out of memory";
        return nullptr;
    }
    dtNavMeshParams params{};
    dtVcopy(params.orig, &grid.origin.x);
    params.tileWidth = grid.tileWidth;
    params.tileHeight = grid.tileDepth;
    params.maxTiles = grid.maxTiles;
    params.maxPolys = grid.maxPolygonsPerTile;
    if (dtStatusFailed(nav->mesh_->init(&params))) {
        error = "Detour refused the tile grid";
        return nullptr;
    }
    bool first = true;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const auto& t = tiles[i];
        // With DT_TILE_FREE_DATA the mesh frees this block through dtFree, so it must come from
        // dtAlloc. A private copy is also needed because addTile writes its links into the block.
        auto* data = static_cast<unsigned char*>(dtAlloc(t.size(), DT_ALLOC_PERM));
        if (!data) {
            error = "out of memory";
            return nullptr;
        }
        std::memcpy(data, t.data(), t.size());
        const dtStatus s =
            nav->mesh_->addTile(data, static_cast<int>(t.size()), DT_TILE_FREE_DATA, 0, nullptr);
        if (dtStatusFailed(s)) {
            // The mesh owns the block only once addTile succeeds; a refused one is still ours to
            // free.
            dtFree(data);
            error = fmt::format("tile {}: Detour refused it (a second tile at the same place?)", i);
            return nullptr;
        }
        const auto* h = reinterpret_cast<const dtMeshHeader*>(data);
        nav->polygonCount_ += h->polyCount;
        const Vec3 lo(h->bmin[0], h->bmin[1], h->bmin[2]), hi(h->bmax[0], h->bmax[1], h->bmax[2]);
        // The first tile seeds the box. Merging it with the initial members instead would let
        // their starting value stretch the bounds.
        nav->boundsMin_ = first ? lo : glm::min(nav->boundsMin_, lo);
        nav->boundsMax_ = first ? hi : glm::max(nav->boundsMax_, hi);
        first = false;
    }
    nav->tileCount_ = static_cast<int>(tiles.size());
    nav->grid_ = grid;
    // The query keeps a plain pointer to the mesh, so mesh_ must not be replaced while query_ is
    // in use.
    if (dtStatusFailed(nav->query_->init(nav->mesh_.get(), kQueryNodes))) {
        error = "Detour could not set up its query";
        return nullptr;
    }
    // A polygon passes the filter when it shares at least one include flag, so tiles built without
    // kWalkableFlag load but are never found by a query.
    nav->filter_->setIncludeFlags(kWalkableFlag);
    nav->filter_->setExcludeFlags(0);
    return nav;
}

// Writes the magic, the grid, the tile count, then each tile as a 32-bit size and its bytes.
// Deserialize reads the same fields in the same order, so the two must change together.
std::vector<unsigned char> NavMesh::Serialize() const {
    Writer w;
    w.Put(kSerialMagic);
    w.Put(grid_.origin.x);
    w.Put(grid_.origin.y);
    w.Put(grid_.origin.z);
    w.Put(grid_.tileWidth);
    w.Put(grid_.tileDepth);
    w.Put(static_cast<int32_t>(grid_.maxTiles));
    w.Put(static_cast<int32_t>(grid_.maxPolygonsPerTile));
    w.Put(static_cast<uint32_t>(tileCount_));
    const dtNavMesh& mesh = *mesh_;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // The mesh has slots for maxTiles tiles, and the unused ones have no header. The tiles
        // written here must match the tileCount_ put above, because Deserialize reads exactly that
        // many.
        if (!tile || !tile->header || !tile->dataSize) continue;
        w.Put(static_cast<uint32_t>(tile->dataSize));
        w.out.insert(w.out.end(), tile->data, tile->data + tile->dataSize);
    }
    // A member of a local is not moved on return by itself; without std::move the whole buffer
    // would be copied.
    return std::move(w.out);
}

// Only takes the byte stream apart; whether the grid and the tile contents are usable is decided
// by FromTiles at the end.
std::unique_ptr<NavMesh> NavMesh::Deserialize(const std::vector<unsigned char>& bytes,
                                              std::string& error) {
    Reader r(bytes);
    uint32_t magic = 0, count = 0;
    int32_t maxTiles = 0, maxPolys = 0;
    TileGrid grid;
    // The chain stops at the first failed read, and its order is the file's field order.
    if (!r.Get(magic) || magic != kSerialMagic || !r.Get(grid.origin.x) || !r.Get(grid.origin.y) ||
        !r.Get(grid.origin.z) || !r.Get(grid.tileWidth) || !r.Get(grid.tileDepth) ||
        !r.Get(maxTiles) || !r.Get(maxPolys) || !r.Get(count)) {
        error = "the mesh data is cut short or is not a navigation mesh";
        return nullptr;
    }
    grid.maxTiles = maxTiles;
    grid.maxPolygonsPerTile = maxPolys;
    // A negative maxTiles is raised to 0 before the cast, which would otherwise turn it into a
    // huge limit; every count is then refused.
    if (count == 0 || count > static_cast<uint32_t>(std::max(maxTiles, 0))) {
        error = fmt::format("the mesh data claims {} tiles", count);
        return nullptr;
    }
    std::vector<std::vector<unsigned char>> tiles(count);
    for (auto& t : tiles) {
        uint32_t size = 0;
        if (!r.Get(size) || !r.GetBytes(t, size)) {
            error = "the mesh data is cut short";
            return nullptr;
        }
    }
    // Leftover bytes mean that the count or a size does not match the data, so the mesh is refused
    // rather than loaded in part.
    if (!r.AtEnd()) {
        error = "the mesh data has bytes after its last tile";
        return nullptr;
    }
    return FromTiles(grid, tiles, error);
}

// Succeeds only for a point within a sphere of maxDistance. On false, onMesh keeps its old value.
bool NavMesh::SamplePosition(const Vec3& point, float maxDistance, Vec3& onMesh) const {
    if (!Finite3(&point.x) || !std::isfinite(maxDistance) || maxDistance < 0.0f) return false;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when the box holds no polygon; only the zero reference tells.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, ext, filter_.get(), &ref, nearest)) ||
        !ref)
        return false;
    const Vec3 p(nearest[0], nearest[1], nearest[2]);
    // The search box reaches further at its corners than along its axes: with maxDistance 1, a
    // point 0.9 away in both x and z is inside the box but 1.27 away.
    if (glm::distance(p, point) > maxDistance) return false;
    onMesh = p;
    return true;
}

// Zero means that nothing was found or the input was not finite, and onMesh is written only on
// success. The result may lie anywhere in the box, with no distance check as in SamplePosition.
uint32_t NavMesh::FindNearestPolygon(const Vec3& point, const Vec3& halfExtents,
                                     Vec3& onMesh) const {
    if (!Finite3(&point.x) || !Finite3(&halfExtents.x)) return 0;
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(
            query_->findNearestPoly(&point.x, &halfExtents.x, filter_.get(), &ref, nearest)) ||
        !ref)
        return 0;
    if (!Finite3(nearest)) return 0;
    onMesh = Vec3(nearest[0], nearest[1], nearest[2]);
    return ref;
}

// Repeats FindNearestPolygon with a doubling box and takes the first hit. For maxDistance 10 the
// half-widths are 1, 2, 4, 8 and 10.
uint32_t NavMesh::FindNearestPolygonWidening(const Vec3& point, float maxDistance,
                                             Vec3& onMesh) const {
    if (!std::isfinite(maxDistance) || maxDistance <= 0.0f) return 0;
    // Small boxes first: findNearestPoly looks only inside the box, and a big box
    // over a many-storey level would prefer a floor above or below.
    for (float h = std::min(1.0f, maxDistance);; h = std::min(h * 2.0f, maxDistance)) {
        // The half-height starts at 2 even while the box is narrower, so a point somewhat above or
        // below the floor is still matched to it.
        if (uint32_t ref = FindNearestPolygon(point, Vec3(h, std::max(2.0f, h), h), onMesh))
            return ref;
        // The step is capped at maxDistance, so the last round searches exactly that size and the
        // loop ends here.
        if (h >= maxDistance) return 0;
    }
}

// Hashes the output of Serialize, so the grid settings count as well as the tiles. Each call
// builds that whole buffer, so keep the value rather than asking repeatedly.
uint64_t NavMesh::ContentHash() const {
    HashStream h;
    const std::vector<unsigned char> bytes = Serialize();
    h.AddBytes(bytes.data(), bytes.size());
    return h.value();
}

// Replaces the contents of both lists. Each tile brings all its vertices, so a corner on a tile
// border appears once per tile, and vertices of skipped polygons stay in the list unused.
void NavMesh::ExportPolygons(std::vector<Vec3>& vertices,
                             std::vector<std::vector<uint32_t>>& polygons) const {
    vertices.clear();
    polygons.clear();
    const dtNavMesh& mesh = *mesh_;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header) continue;
        // Polygon corners are numbered within their tile. After a first tile of 100 vertices,
        // corner 3 of the second tile becomes 103.
        const auto base = static_cast<uint32_t>(vertices.size());
        for (int v = 0; v < tile->header->vertCount; ++v)
            vertices.emplace_back(tile->verts[v * 3], tile->verts[v * 3 + 1], tile->verts[v * 3 + 2]);
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND || !(poly.flags & kWalkableFlag)) continue;
            std::vector<uint32_t>& out = polygons.emplace_back();
            for (int k = 0; k < poly.vertCount; ++k) out.push_back(base + poly.verts[k]);
        }
    }
}

namespace {
// How far CalculatePath and Raycast look for the mesh around their end points.
constexpr float kStartSnap[3] = {2.0f, 4.0f, 2.0f};
constexpr float kTargetSearch = 50.0f;  // [Units: m]
// An end snapped further than this (horizontally) from the asked-for point is not "there".
constexpr float kReachedTolerance = 0.1f;  // [Units: m]
}  // namespace

// Snaps both ends to the mesh, finds a chain of polygons between them, then pulls it straight into
// corners. The start must be close to the mesh, while the target may be far off it. Corners stay
// empty whenever the result is Invalid.
NavMeshPathStatus NavMesh::CalculatePath(const Vec3& from, const Vec3& to,
                                         std::vector<Vec3>& corners) const {
    corners.clear();
    if (!Finite3(&from.x) || !Finite3(&to.x)) return NavMeshPathStatus::Invalid;
    Vec3 start, end;
    const dtPolyRef startRef =
        FindNearestPolygon(from, Vec3(kStartSnap[0], kStartSnap[1], kStartSnap[2]), start);
    const dtPolyRef endRef = FindNearestPolygonWidening(to, kTargetSearch, end);
    if (!startRef || !endRef) return NavMeshPathStatus::Invalid;
    // A route longer than this buffer is cut off, not failed. Its last polygon then differs from
    // endRef, which makes the path Partial.
    std::vector<dtPolyRef> path(kMaxPathPolygons);
    int n = 0;
    const dtStatus s = query_->findPath(startRef, endRef, &start.x, &end.x, filter_.get(),
                                        path.data(), &n, kMaxPathPolygons);
    if (dtStatusFailed(s) || n == 0) return NavMeshPathStatus::Invalid;
    // findPath also succeeds when the target cannot be reached and then ends at the polygon
    // nearest to it.
    bool partial = path[n - 1] != endRef;
    if (partial) {
        float clamped[3];
        // The end has to lie on the last polygon of the chain, so it is moved to the closest point
        // there before the corners are computed.
        if (dtStatusSucceed(query_->closestPointOnPoly(path[n - 1], &end.x, clamped, nullptr)))
            dtVcopy(&end.x, clamped);
    }
    // Height is left out, since the floor may lie well below the asked-for point. Offsets of 0.08
    // in both x and z give 0.0128, above the squared tolerance of 0.01, so the path is Partial.
    const float dx = end.x - to.x, dz = end.z - to.z;
    if (dx * dx + dz * dz > kReachedTolerance * kReachedTolerance) partial = true;
    std::vector<float> pts(3 * kMaxPathPolygons);
    int count = 0;
    // The status is not needed: when no corner comes out, count stays 0 and the empty check below
    // returns Invalid.
    query_->findStraightPath(&start.x, &end.x, path.data(), n, pts.data(), nullptr, nullptr, &count,
                             kMaxPathPolygons);
    for (int i = 0; i < count; ++i)
        corners.emplace_back(pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]);
    if (corners.empty()) return NavMeshPathStatus::Invalid;
    return partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
}

// True only when the walk along the mesh is blocked. False covers both a clear line and one that
// could not be cast; in the latter case hit.position stays at from.
bool NavMesh::Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    hit.position = from;
    if (!Finite3(&from.x) || !Finite3(&to.x)) return false;
    Vec3 start;
    const dtPolyRef startRef =
        FindNearestPolygon(from, Vec3(kStartSnap[0], kStartSnap[1], kStartSnap[2]), start);
    if (!startRef) return false;
    float t = 0.0f;
    float normal[3] = {0.0f, 0.0f, 0.0f};
    dtPolyRef visited[256];
    int nvisited = 0;
    if (dtStatusFailed(query_->raycast(startRef, &start.x, &to.x, filter_.get(), &t, normal,
                                       visited, &nvisited, 256)))
        return false;
    // Detour's t is a fraction of the line in the ground plane; FLT_MAX when nothing blocked.
    const bool blocked = t <= 1.0f;
    // From x = 0 to x = 10 with t = 0.25, the point lands at x = 2.5. A clear line uses 1 and ends
    // at the target.
    const float f = blocked ? t : 1.0f;
    // Measured from the snapped start, because t refers to the line that was really cast, not to
    // the one from the caller's point.
    Vec3 p = start + (to - start) * f;
    if (nvisited > 0) {
        // The line's height is a straight interpolation; put the point on the floor it reached.
        float h = p.y;
        // If the last polygon has no height at this point, the interpolated one is kept.
        if (dtStatusSucceed(query_->getPolyHeight(visited[nvisited - 1], &p.x, &h)) &&
            std::isfinite(h))
            p.y = h;
    }
    hit.position = p;
    // Taken after the height correction and from the snapped start, so it can differ from the
    // distance between from and hit.position.
    hit.distance = glm::distance(start, p);
    hit.hit = blocked;
    if (blocked) hit.normal = Vec3(normal[0], normal[1], normal[2]);
    return blocked;
}

}  // namespace engine
