// The Recast pipeline: rasterise, filter, erode, partition, trace contours, polygonise.
// Tiles keep the poly meshes small (16-bit indices) and let big scenes build in pieces.
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

namespace engine {

namespace {

// Recast reports its failures through the context's log.
class BuildContext : public rcContext {
public:
    // Logging must be on for messages to reach doLog; the timers are not needed.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string errors;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Warnings and progress messages are dropped. Errors pile up in one string, parted by ";
        // ", for Build to put in its result.
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        // A negative length would turn into a huge size_t, so it is clamped to 0.
        errors.append(msg, static_cast<size_t>(std::max(len, 0)));
    }
};

// One deleter with an overload for each Recast type, so the many early returns in BuildTile free
// whatever has been allocated so far.
struct RcFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RcFree>;

// The smallest number of bits whose power of two is at least v: 1 gives 0, 5 gives 3, 8 gives 3.
// The shift limits v to 2^31; Build passes at most 16384.
int BitsFor(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

struct TileJob {
    int tx = 0, ty = 0;
    float bmin[3], bmax[3];  // the tile's own square, before the border is added
    // Borrowed from Build's buckets, which must outlive the job.
    const std::vector<int>* triangles = nullptr;
};

// One tile through the whole pipeline. Empty data (and no error) when nothing walkable lies in it.
bool BuildTile(BuildContext& ctx, const NavMeshInput& input,
               const std::vector<unsigned char>& areas, const NavMeshSettings& s,
               const TileJob& job, std::vector<unsigned char>& out) {
    out.clear();
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height rounds up and climb rounds down, so voxel rounding never grants the agent more than
    // it can do. With cellHeight 0.25, a height of 1.9 is 7.6 cells and becomes 8, while a climb
    // of 0.4 is 1.6 cells and becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    // The small subtraction absorbs float noise: a ratio of 3.00001 gives 3 cells, not 4.
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize - 1e-4f));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxEdgeError;
    // Areas are divided by the area of one cell because Recast counts cells: 2 square metres at
    // cellSize 0.25 is 2 / 0.0625 = 32 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;  // so polygons meet their neighbours' at the tile edge
    // Padding goes on both sides: tileSize 64 with a radius of 2 cells has a border of 5 and a
    // grid 74 cells wide.
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailMaxError;
    rcVcopy(cfg.bmin, job.bmin);
    rcVcopy(cfg.bmax, job.bmax);
    // The bounds must grow by the same border as the grid, or cells would no longer line up with
    // the tile. Only x and z are padded; y keeps the full height of the geometry.
    cfg.bmin[0] -= cfg.borderSize * cfg.cs;
    cfg.bmin[2] -= cfg.borderSize * cfg.cs;
    cfg.bmax[0] += cfg.borderSize * cfg.cs;
    cfg.bmax[2] += cfg.borderSize * cfg.cs;

    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return false;
    const float* v = input.vertices().data();
    const int* tri = input.indices().data();
    for (int t : *job.triangles) {
        // Triangles too steep to walk on are rasterised too, with area 0, so that walls and
        // ceilings still block movement and headroom.
        if (!rcRasterizeTriangle(&ctx, v + 3 * tri[3 * t], v + 3 * tri[3 * t + 1],
                                 v + 3 * tri[3 * t + 2], areas[t], *solid, cfg.walkableClimb))
            return false;
    }
    // The order matters: this filter can make spans walkable again, so it has to run before the
    // ledge filter, whose removals it would otherwise undo.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return false;
    // Later steps read only the compact heightfield, so the solid one is freed early to lower peak
    // memory.
    solid.reset();
    // Returning true with `out` empty means an empty tile, not a failure; Build skips it.
    if (chf->spanCount == 0) return true;
    // Erosion pulls the walkable area back from walls and drops by the agent's radius. Paths can
    // then treat the agent as a point, and its body still fits along polygon edges.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    // Watershed partitioning: the best polygons for open floors, which most of ours are.
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    // Needs the distance field built just above. The border cells are kept out of the regions, so
    // the padding yields no polygons of its own.
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return false;

    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return false;
    if (cset->nconts == 0) return true;
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // The detail mesh samples heights from the compact heightfield, which therefore has to live
    // until here.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh))
        return false;
    if (pmesh->npolys == 0 || pmesh->nverts == 0) return true;
    // Detour's vertex indices are 16 bits wide with 0xffff reserved. Checking here gives a message
    // that names the remedy, where Detour would only refuse the tile.
    if (pmesh->nverts >= 0xffff) {
        ctx.errors += fmt::format("tile {},{} has {} vertices; use a smaller tileSize", job.tx,
                                  job.ty, pmesh->nverts);
        return false;
    }
    // Recast puts a flat floor's span top one cell above it (up to a cell for floors off
    // the voxel grid); half a cell down centres that error, so feet neither float nor sink by more
    // than half a cell.
    const float settle = cfg.ch * 0.5f;
    // Polygon vertices are stored as cell counts from bmin, so moving the bounds moves them all.
    // Detail vertices are absolute positions and need shifting one by one, by the same amount, or
    // the two meshes would disagree. With cellHeight 0.2 both drop by 0.1.
    pmesh->bmin[1] -= settle;
    pmesh->bmax[1] -= settle;
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[3 * i + 1] -= settle;
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Recast leaves the flags at 0, which queries skip, so a polygon becomes usable only by
        // being flagged here. Its area type is renumbered to 0 as well.
        if (pmesh->areas[i] == RC_WALKABLE_AREA) {
            pmesh->areas[i] = 0;
            pmesh->flags[i] = NavMesh::kWalkableFlag;
        }
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    // Detour places and links tiles by these grid coordinates; its tile y runs along world z.
    params.tileX = job.tx;
    params.tileY = job.ty;
    params.tileLayer = 0;
    // Detour turns the stored cell counts back into positions from these bounds, so they must be
    // the poly mesh's own lowered ones, not the padded cfg bounds.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        ctx.errors += fmt::format("Detour could not make tile {},{}", job.tx, job.ty);
        return false;
    }
    // Detour allocated the blob, so it is copied into the vector and released with Detour's own
    // dtFree.
    out.assign(data, data + size);
    dtFree(data);
    return true;
}

}  // namespace

// Checks the settings and the extent of the geometry first, then marks walkable triangles, sorts
// them into tiles and runs BuildTile on each tile that has any. NavMesh::FromTiles joins the blobs
// into one mesh. Every failure returns early with `error` set and a null mesh; a single failed
// tile fails the whole build rather than leaving a hole in it.
NavMeshBuildResult NavMeshBuilder::Build(const NavMeshInput& input, const NavMeshSettings& s) {
    NavMeshBuildResult result;
    if (std::string why = s.Validate(); !why.empty()) {
        result.error = "bad navigation settings: " + why;
        return result;
    }
    if (input.empty()) {
        result.error = "no geometry to build a navigation mesh from";
        return result;
    }

    float bmin[3] = {input.boundsMin().x, input.boundsMin().y, input.boundsMin().z};
    float bmax[3] = {input.boundsMax().x, input.boundsMax().y, input.boundsMax().z};
    bmax[1] += s.cellHeight;  // a flat floor still gets a heightfield one cell tall
    // Recast stores span heights in a limited number of bits, so geometry with too many vertical
    // cells cannot be represented.
    if ((bmax[1] - bmin[1]) / s.cellHeight >= static_cast<float>(RC_SPAN_MAX_HEIGHT)) {
        result.error = fmt::format(
            "the geometry is {} m tall, more than cellHeight {} allows; raise cellHeight",
            bmax[1] - bmin[1], s.cellHeight);
        return result;
    }
    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
    const int ts = s.tileSize;
    // Division rounding up: 130 cells at tileSize 64 is 193 / 64 = 3 tiles. Geometry narrower than
    // one cell still gets a tile.
    const int tw = std::max(1, (gw + ts - 1) / ts);
    const int th = std::max(1, (gh + ts - 1) / ts);
    // Multiplied in 64 bits, as the product of two ints could overflow on a huge scene.
    const int64_t tileCount = int64_t{tw} * th;
    // A 32-bit polygon reference holds tile, polygon and salt bits; 22 for the first two leave 10
    // for the salt. 100 tiles need 7 bits, leaving 15 for polygons; 5 tiles need 3, and the 19
    // left are capped at 16. The limit of 16384 tiles takes 14 and leaves 8, the fewest accepted.
    const int tileBits = tileCount > (1 << 14) ? 15 : BitsFor(static_cast<unsigned>(tileCount));
    const int polyBits = std::min(22 - tileBits, 16);
    if (tileCount > (1 << 14) || polyBits < 8) {
        result.error =
            fmt::format("the geometry needs {} x {} tiles; raise tileSize or cellSize", tw, th);
        return result;
    }

    BuildContext ctx;
    const int ntris = input.triangleCount();
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    // Only triangles within the slope are written to, so the rest keep the 0 they were created
    // with.
    rcMarkWalkableTriangles(&ctx, s.agentMaxSlope, input.vertices().data(), input.vertexCount(),
                            input.indices().data(), ntris, areas.data());
    if (std::none_of(areas.begin(), areas.end(), [](unsigned char a) { return a != 0; })) {
        // The common mistake: a floor mesh wound the other way faces down.
        const float cosSlope = std::cos(s.agentMaxSlope / 180.0f * 3.14159265f);
        int facingDown = 0;
        const float* v = input.vertices().data();
        const int* ix = input.indices().data();
        for (int t = 0; t < ntris; ++t) {
            const Vec3 a(v[3 * ix[3 * t]], v[3 * ix[3 * t] + 1], v[3 * ix[3 * t] + 2]);
            const Vec3 b(v[3 * ix[3 * t + 1]], v[3 * ix[3 * t + 1] + 1], v[3 * ix[3 * t + 1] + 2]);
            const Vec3 c(v[3 * ix[3 * t + 2]], v[3 * ix[3 * t + 2] + 1], v[3 * ix[3 * t + 2] + 2]);
            const Vec3 n = glm::cross(b - a, c - a);
            const float len = glm::length(n);
            // The slope test turned upside down: at 45 degrees the cosine is about 0.707, so a
            // floor with normal (0, -1, 0) gives 1 and counts. Triangles without area have no
            // normal and are passed over.
            if (len > 0.0f && -n.y / len > cosSlope) ++facingDown;
        }
        result.error =
            facingDown > 0
                ? fmt::format(
                      "no triangle faces up within the walkable slope, but {} face down: is the "
                      "geometry wound the other way?",
                      facingDown)
                : "no triangle is flat enough to walk on";
        return result;
    }

    // Each triangle goes to every tile its bounds touch, border included.
    const float tcs = static_cast<float>(ts) * s.cellSize;
    // Must be at least as wide as the border in BuildTile, or geometry in a tile's padding would
    // be missing. Without the small subtraction used there it can come out one cell wider, which
    // only costs a little work.
    const float border = (std::ceil(s.agentRadius / s.cellSize) + 3.0f) * s.cellSize;
    std::vector<std::vector<int>> buckets(static_cast<size_t>(tileCount));
    {
        const float* v = input.vertices().data();
        const int* ix = input.indices().data();
        for (int t = 0; t < ntris; ++t) {
            float lo[2] = {v[3 * ix[3 * t]], v[3 * ix[3 * t] + 2]}, hi[2] = {lo[0], lo[1]};
            for (int k = 1; k < 3; ++k) {
                const float* p = v + 3 * ix[3 * t + k];
                lo[0] = std::min(lo[0], p[0]);
                hi[0] = std::max(hi[0], p[0]);
                lo[1] = std::min(lo[1], p[2]);
                hi[1] = std::max(hi[1], p[2]);
            }
            auto cell = [&](float w, float origin, int count) {
                // The border can reach past the outer tiles, so indices are clamped into the grid.
                return std::clamp(static_cast<int>(std::floor((w - origin) / tcs)), 0, count - 1);
            };
            // With tiles 16 m wide from x = 0 and a border of 1.5, a triangle from x = 17 to 18
            // covers 15.5 to 19.5 and goes to tiles 0 and 1.
            const int x0 = cell(lo[0] - border, bmin[0], tw),
                      x1 = cell(hi[0] + border, bmin[0], tw);
            const int z0 = cell(lo[1] - border, bmin[2], th),
                      z1 = cell(hi[1] + border, bmin[2], th);
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x)
                    buckets[static_cast<size_t>(z * tw + x)].push_back(t);
        }
    }

    std::vector<std::vector<unsigned char>> tiles;
    for (int ty = 0; ty < th; ++ty) {
        for (int tx = 0; tx < tw; ++tx) {
            const auto& bucket = buckets[static_cast<size_t>(ty * tw + tx)];
            if (bucket.empty()) continue;
            TileJob job;
            job.tx = tx;
            job.ty = ty;
            // Each edge is worked out from the origin rather than added up tile by tile, so one
            // tile's maximum is computed just as its neighbour's minimum and no rounding error
            // builds up.
            job.bmin[0] = bmin[0] + tx * tcs;
            job.bmin[1] = bmin[1];
            job.bmin[2] = bmin[2] + ty * tcs;
            job.bmax[0] = bmin[0] + (tx + 1) * tcs;
            job.bmax[1] = bmax[1];
            job.bmax[2] = bmin[2] + (ty + 1) * tcs;
            job.triangles = &bucket;
            std::vector<unsigned char> data;
            if (!BuildTile(ctx, input, areas, s, job, data)) {
                result.error =
                    fmt::format("building tile {},{} failed: {}", tx, ty,
                                ctx.errors.empty() ? "Recast gave no reason" : ctx.errors);
                return result;
            }
            // Empty tiles are left out, so an index in `tiles` says nothing about grid position;
            // the blob itself carries its tile coordinates.
            if (!data.empty()) tiles.push_back(std::move(data));
        }
    }
    if (tiles.empty()) {
        result.error = "no surface is large enough for an agent of this size to stand on";
        return result;
    }
    NavMesh::TileGrid grid;
    grid.origin = Vec3(bmin[0], bmin[1], bmin[2]);
    grid.tileWidth = tcs;
    grid.tileDepth = tcs;
    // Powers of two that match the bit split above: 5 tiles reserve room for 8, and 16 polygon
    // bits allow 65536 per tile.
    grid.maxTiles = 1 << tileBits;
    grid.maxPolygonsPerTile = 1 << polyBits;
    result.tilesWithPolygons = static_cast<int>(tiles.size());
    // Freshly built tiles pass through the same checks as cached ones; a refusal leaves the mesh
    // null and its reason in `error`.
    result.mesh = NavMesh::FromTiles(grid, tiles, result.error);
    if (!result.mesh) result.error = "the built tiles were refused: " + result.error;
    return result;
}

}  // namespace engine
