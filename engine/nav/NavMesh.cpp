/*
 * Builds a Detour tile-cache navigation mesh from the scene's colliders, answers point and path
 * queries on it, and moves agents over it with a Detour crowd. A rebuild collects triangles,
 * rasterises tiles on several threads, fills the cache in tile order, generates the mesh and then
 * creates the crowd. Each update carves obstacles first, then takes in outside moves and pending
 * destinations, steps the crowd and writes the results to the transforms. A crowd index of -1 or
 * an obstacle ref of 0 means "not in the current mesh", and later updates use that to place or
 * carve again.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Worker.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

namespace eng {

namespace {

// The slots are pooled: a map of 10 tiles gets 40, so one tile may use more than four layers while
// others use fewer.
constexpr int kExpectedLayersPerTile = 4;
// Layers of one tile column beyond this number are dropped.
constexpr int kMaxLayers = 32;
// Includes the calling thread, so at most seven helpers are started.
constexpr int kMaxBuildThreads = 8;
// MeshProcess puts this flag on walkable polygons and the query filter demands it; a polygon
// without it is not found by any query here.
constexpr unsigned short kWalkFlag = 1;
constexpr float kRetargetDistance = 0.25f;  // smaller destination changes keep the current path
constexpr float kFollowJump = 0.5f;         // larger outside moves re-place the agent
constexpr float kResumeMargin = 0.25f;      // beyond the stopping distance before walking again
// A standing agent only makes way for others: sampling avoidance velocities around a zero
// velocity is most of its crowd cost and moves it no differently than the collision push.
constexpr unsigned char kStandingFlags = DT_CROWD_SEPARATION;

// Layers are stored uncompressed: they are small, and this keeps rebuilds cheap.
struct PassThroughCompressor : dtTileCacheCompressor {
    // Copying never grows the data, so the input size is a sufficient output bound.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        // The destination belongs to the caller and must not be overrun, so a short buffer is
        // reported as a failed status.
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Scratch memory for a tile rebuild: a reused arena, with heap blocks past its end.
struct ArenaAlloc : dtTileCacheAlloc {
    // Never resized, so pointers handed out from it stay valid until reset.
    std::vector<unsigned char> arena = std::vector<unsigned char>(256 * 1024);
    size_t top = 0;
    std::vector<void*> overflow;
    ~ArenaAlloc() override { reset(); }
    // Detour resets the allocator when it starts a tile, which ends the life of every pointer
    // handed out before, both in the arena and on the heap.
    void reset() override {
        top = 0;
        for (void* p : overflow) std::free(p);
        overflow.clear();
    }
    void* alloc(const size_t size) override {
        // Rounds up to a multiple of 16 to keep blocks aligned: 1 becomes 16, 17 becomes 32.
        size_t aligned = (size + 15) & ~size_t(15);
        if (top + aligned <= arena.size()) {
            void* p = arena.data() + top;
            top += aligned;
            return p;
        }
        // The arena is full for this size. The block is remembered so that reset can free it; top
        // stays put, so a smaller request may still fit in the arena.
        void* p = std::malloc(size);
        if (p) overflow.push_back(p);
        return p;
    }
    // Single blocks are not given back; reset reclaims them all together.
    void free(void*) override {}
};

// Called by the tile cache for each tile just before its mesh data is created. Flag 0 on null
// areas is what keeps the filter from walking on them.
struct MeshProcess : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) polyFlags[i] = polyAreas[i] != DT_TILECACHE_NULL_AREA ? kWalkFlag : 0;
    }
};

// Input of the tile build. It is complete before the threads start and they only read it, so it
// needs no lock. Three entries of tris make one triangle, which shares its number with areas and
// with four entries of triBounds.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;  // per triangle: walkable candidates or null
    std::vector<float> triBounds;      // xmin, zmin, xmax, zmax per triangle
    float bmin[3], bmax[3];
};

void rcClear(rcHeightfield*& h) { rcFreeHeightField(h); h = nullptr; }

} // namespace

// Owns the Detour objects. The cache keeps pointers to comp, alloc and proc, so these must outlive
// it; the destructor's body releases the cache before the members go.
struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtTileCache* cache = nullptr;
    PassThroughCompressor comp;
    ArenaAlloc alloc;
    MeshProcess proc;
    dtQueryFilter filter;

    ~Impl() { release(); }
    // Users go before what they use: crowd and query both work on the mesh, so it is freed last.
    // Nulling each pointer makes a second call harmless and turns built() false. The filter is
    // kept for the next build.
    void release() {
        dtFreeCrowd(crowd);
        crowd = nullptr;
        dtFreeTileCache(cache);
        cache = nullptr;
        dtFreeNavMeshQuery(query);
        query = nullptr;
        dtFreeNavMesh(mesh);
        mesh = nullptr;
    }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {
    order = 50;
    impl_->filter.setIncludeFlags(kWalkFlag);
    impl_->filter.setExcludeFlags(0);
}

// Agents and obstacles point back to this object. Clearing their links and handles keeps them from
// reaching a mesh that no longer exists.
NavMesh::~NavMesh() {
    for (NavMeshAgent* a : agents_) {
        a->nav_ = nullptr;
        a->registered_ = false;
        a->idx_ = -1;
    }
    for (NavMeshObstacle* o : obstacles_) {
        o->nav_ = nullptr;
        o->registered_ = false;
        o->ref_ = 0;
    }
}

bool NavMesh::built() const { return impl_->mesh != nullptr; }
dtNavMesh* NavMesh::detourMesh() const { return impl_->mesh; }
dtNavMeshQuery* NavMesh::query() const { return impl_->query; }
dtCrowd* NavMesh::crowd() const { return impl_->crowd; }
dtTileCache* NavMesh::tileCache() const { return impl_->cache; }
const dtQueryFilter* NavMesh::filter() const { return &impl_->filter; }

bool NavMesh::build(Scene& scene, const NavMeshSettings& settings) { return of(scene).rebuild(scene, settings); }

// --- building -----------------------------------------------------------------------------

namespace {

// Gathers world-space triangles of the colliders that take part in navigation. Returns false when
// no walkable collider gave a triangle, since blockers alone make no ground; the bounds are then
// not set.
bool collectGeometry(Scene& scene, Geometry& g) {
    std::vector<Vec3> v;
    std::vector<int> idx;
    bool anyWalkable = false;
    for (Collider* c : scene.findObjectsOfType<Collider>()) {
        // Colliders attached to a rigidbody are left out: they can move, while the ground baked
        // here stays where it was.
        if (c->navRole() == NavRole::None || !c->isActiveAndEnabled() || c->attachedRigidbody()) continue;
        v.clear();
        idx.clear();
        c->appendWorldTriangles(v, idx);
        // The collider's indices count from its own first vertex. With 8 vertices already stored,
        // its index 2 becomes 10 in the shared list.
        int base = static_cast<int>(g.verts.size() / 3);
        for (const Vec3& p : v) {
            g.verts.push_back(p.x);
            g.verts.push_back(p.y);
            g.verts.push_back(p.z);
        }
        unsigned char area = c->navRole() == NavRole::Walkable ? RC_WALKABLE_AREA : RC_NULL_AREA;
        // The bound i + 2 skips an incomplete triple at the end.
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            g.tris.push_back(base + idx[i]);
            g.tris.push_back(base + idx[i + 1]);
            g.tris.push_back(base + idx[i + 2]);
            g.areas.push_back(area);
        }
        if (area == RC_WALKABLE_AREA && !idx.empty()) anyWalkable = true;
    }
    if (!anyWalkable) return false;
    int nv = static_cast<int>(g.verts.size() / 3);
    rcCalcBounds(g.verts.data(), nv, g.bmin, g.bmax);
    size_t nt = g.areas.size();
    // Bounds in x and z only, computed once here so that each tile can reject distant triangles
    // without touching their vertices.
    g.triBounds.resize(nt * 4);
    for (size_t t = 0; t < nt; ++t) {
        float x0 = INFINITY, z0 = INFINITY, x1 = -INFINITY, z1 = -INFINITY;
        for (int k = 0; k < 3; ++k) {
            const float* p = &g.verts[static_cast<size_t>(g.tris[t * 3 + static_cast<size_t>(k)]) * 3];
            x0 = std::min(x0, p[0]);
            x1 = std::max(x1, p[0]);
            z0 = std::min(z0, p[2]);
            z1 = std::max(z1, p[2]);
        }
        g.triBounds[t * 4 + 0] = x0;
        g.triBounds[t * 4 + 1] = z0;
        g.triBounds[t * 4 + 2] = x1;
        g.triBounds[t * 4 + 3] = z1;
    }
    return true;
}

// Rasterises one tile column into tile-cache layers (the Recast tile-cache pipeline).
int buildTileLayers(rcContext& ctx, const Geometry& g, const rcConfig& cfg, int tx, int ty,
                    dtTileCacheCompressor& comp, std::vector<std::pair<unsigned char*, int>>& out) {
    // Side of a tile in world units. With 48 cells of 0.3 it is 14.4; with a border of 5 cells,
    // tile 1 is rasterised from 14.4 - 1.5 = 12.9 to 28.8 + 1.5 = 30.3, measured from the mesh
    // origin. Neighbouring tiles therefore overlap and see the same geometry at their seam.
    const float tcs = static_cast<float>(cfg.tileSize) * cfg.cs;
    rcConfig tcfg = cfg;
    tcfg.bmin[0] = cfg.bmin[0] + static_cast<float>(tx) * tcs - static_cast<float>(cfg.borderSize) * cfg.cs;
    tcfg.bmin[2] = cfg.bmin[2] + static_cast<float>(ty) * tcs - static_cast<float>(cfg.borderSize) * cfg.cs;
    tcfg.bmax[0] = cfg.bmin[0] + static_cast<float>(tx + 1) * tcs + static_cast<float>(cfg.borderSize) * cfg.cs;
    tcfg.bmax[2] = cfg.bmin[2] + static_cast<float>(ty + 1) * tcs + static_cast<float>(cfg.borderSize) * cfg.cs;

    std::vector<int> tris;
    std::vector<unsigned char> areas;
    size_t nt = g.areas.size();
    for (size_t t = 0; t < nt; ++t) {
        const float* b = &g.triBounds[t * 4];
        // Order is xmin, zmin, xmax, zmax. Touching triangles are kept, and height is not tested
        // because a tile covers the whole column.
        if (b[2] < tcfg.bmin[0] || b[0] > tcfg.bmax[0] || b[3] < tcfg.bmin[2] || b[1] > tcfg.bmax[2]) continue;
        tris.insert(tris.end(), &g.tris[t * 3], &g.tris[t * 3] + 3);
        areas.push_back(g.areas[t]);
    }
    // A tile without geometry is no error; it just has no layers.
    if (tris.empty()) return 0;

    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = nullptr;
    rcHeightfieldLayerSet* lset = nullptr;
    int produced = 0;
    int nv = static_cast<int>(g.verts.size() / 3);
    int ntris = static_cast<int>(areas.size());
    // Runs once. Every failure breaks out to the shared frees below, which accept null, and layers
    // already put in `out` remain usable.
    do {
        if (!solid || !rcCreateHeightfield(&ctx, *solid, tcfg.width, tcfg.height, tcfg.bmin, tcfg.bmax, tcfg.cs, tcfg.ch))
            break;
        // Walkable candidates keep their flag only where the slope allows; blockers stay null.
        std::vector<unsigned char> slopeOk(static_cast<size_t>(ntris), 0);
        // Sets the walkable area only on triangles within the slope limit; steeper ones keep the 0
        // they started with, which is the null area.
        rcMarkWalkableTriangles(&ctx, tcfg.walkableSlopeAngle, g.verts.data(), nv, tris.data(), ntris, slopeOk.data());
        for (int i = 0; i < ntris; ++i)
            if (areas[static_cast<size_t>(i)] == RC_NULL_AREA) slopeOk[static_cast<size_t>(i)] = RC_NULL_AREA;
        // Blockers are rasterised as well. Their spans carry no walkable top, yet they fill the
        // space, so ground beneath them loses its headroom.
        if (!rcRasterizeTriangles(&ctx, g.verts.data(), nv, tris.data(), slopeOk.data(), ntris, *solid, tcfg.walkableClimb))
            break;
        // This goes first because it can make a span walkable again: a null span whose top is
        // within the climb height of a walkable one below, such as a kerb. The ledge and headroom
        // filters must then judge that result.
        rcFilterLowHangingWalkableObstacles(&ctx, tcfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, tcfg.walkableHeight, *solid);
        chf = rcAllocCompactHeightfield();
        if (!chf || !rcBuildCompactHeightfield(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid, *chf)) break;
        // Pulls the walkable area back by the agent radius. Path search treats an agent as a
        // point, so this is what keeps its body out of the walls.
        if (!rcErodeWalkableArea(&ctx, tcfg.walkableRadius, *chf)) break;
        lset = rcAllocHeightfieldLayerSet();
        if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, tcfg.borderSize, tcfg.walkableHeight, *lset)) break;
        for (int i = 0; i < std::min(lset->nlayers, kMaxLayers); ++i) {
            const rcHeightfieldLayer& layer = lset->layers[i];
            dtTileCacheLayerHeader header{};
            header.magic = DT_TILECACHE_MAGIC;
            header.version = DT_TILECACHE_VERSION;
            header.tx = tx;
            // Detour's tile y is the row along world z.
            header.ty = ty;
            // Tells apart floors stacked in the same column.
            header.tlayer = i;
            dtVcopy(header.bmin, layer.bmin);
            dtVcopy(header.bmax, layer.bmax);
            header.width = static_cast<unsigned char>(layer.width);
            header.height = static_cast<unsigned char>(layer.height);
            header.minx = static_cast<unsigned char>(layer.minx);
            header.maxx = static_cast<unsigned char>(layer.maxx);
            header.miny = static_cast<unsigned char>(layer.miny);
            header.maxy = static_cast<unsigned char>(layer.maxy);
            header.hmin = static_cast<unsigned short>(layer.hmin);
            header.hmax = static_cast<unsigned short>(layer.hmax);
            unsigned char* data = nullptr;
            int size = 0;
            if (dtStatusFailed(dtBuildTileCacheLayer(&comp, &header, layer.heights, layer.areas, layer.cons, &data, &size)))
                continue;
            // The buffer now belongs to the list; the caller must hand it to the cache or free it
            // with dtFree.
            out.emplace_back(data, size);
            ++produced;
        }
    } while (false);
    rcFreeHeightfieldLayerSet(lset);
    rcFreeCompactHeightfield(chf);
    rcClear(solid);
    return produced;
}

} // namespace

// Replaces the whole mesh. On false, or when an exception from a build thread is passed on, the
// old mesh is already gone and none is left; agents and obstacles stay registered and join after
// the next successful build.
bool NavMesh::rebuild(Scene& scene, const NavMeshSettings& s) {
    scene_ = &scene;
    settings_ = s;
    obstacles_.reserve(static_cast<size_t>(std::max(0, s.maxObstacles)));  // those placed in play join without allocating
    // Agents and obstacles leave the old crowd and tile cache first.
    for (NavMeshAgent* a : agents_) {
        // The crowd is about to be freed, so its indices lose their meaning. A destination
        // survives and is requested again from the new crowd.
        if (a->idx_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(a->idx_);
        a->idx_ = -1;
        if (a->hasDestination_) a->requestPending_ = true;
    }
    // Old refs mean nothing to the new cache and could match one of its obstacles. With ref 0, the
    // next update carves each obstacle afresh.
    for (NavMeshObstacle* o : obstacles_) o->ref_ = 0;
    orphanObstacles_.clear();
    impl_->release();

    if (auto* pw = scene.system<PhysicsWorld>()) pw->syncTransforms();
    Geometry g;
    if (!collectGeometry(scene, g)) {
        Log::warn("navigation mesh: no walkable ground in the scene");
        return false;
    }
    // Rasterising clips to these bounds, so they get room below and above. Ground from 0 to 3 with
    // an agent height of 2 gives -1 to 6.
    g.bmin[1] -= 1.0f;
    g.bmax[1] += s.agentHeight + 1.0f;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the agent in cells is never smaller or
    // a better climber than asked. Height 1.9 at 0.2 per cell gives 10, climb 0.5 gives 2, radius
    // 0.5 at 0.3 gives 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = 6;
    // The layer header stores a tile's width and height in single bytes; 128 stays well within
    // that.
    cfg.tileSize = std::clamp(s.tileSize, 16, 128);
    // Erosion also eats inwards from the edge of the rasterised area. The border takes that loss,
    // plus three spare cells, so the tile itself keeps its full ground.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    rcVcopy(cfg.bmin, g.bmin);
    rcVcopy(cfg.bmax, g.bmax);
    int gw = 0, gh = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gw, &gh);
    // Divides rounding up so that a partly filled tile counts: 100 cells in tiles of 48 give 147 /
    // 48 = 3.
    const int tw = (gw + cfg.tileSize - 1) / cfg.tileSize;
    const int th = (gh + cfg.tileSize - 1) / cfg.tileSize;

    dtTileCacheParams tcp{};
    rcVcopy(tcp.orig, cfg.bmin);
    tcp.cs = cfg.cs;
    tcp.ch = cfg.ch;
    tcp.width = cfg.tileSize;
    tcp.height = cfg.tileSize;
    // The tile cache takes these three in world units, unlike rcConfig, which holds them in cells.
    tcp.walkableHeight = s.agentHeight;
    tcp.walkableRadius = s.agentRadius;
    tcp.walkableClimb = s.agentMaxClimb;
    tcp.maxSimplificationError = s.edgeMaxError;
    tcp.maxTiles = tw * th * kExpectedLayersPerTile;
    tcp.maxObstacles = std::max(16, s.maxObstacles);

    impl_->cache = dtAllocTileCache();
    if (!impl_->cache || dtStatusFailed(impl_->cache->init(&tcp, &impl_->alloc, &impl_->comp, &impl_->proc))) {
        Log::error("navigation mesh: tile cache init failed");
        impl_->release();
        return false;
    }
    // A 32-bit polygon reference holds tile, polygon and a salt that needs at least 10 bits, which
    // leaves 22 to share. For 5 by 4 tiles, 80 slots round up to 128: 7 bits for tiles, 15 for
    // 32768 polygons each. The cap of 14 leaves at least 256 polygons per tile.
    int tileBits = std::min(static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tw * th * kExpectedLayersPerTile)))), 14);
    int polyBits = 22 - tileBits;
    dtNavMeshParams np{};
    rcVcopy(np.orig, cfg.bmin);
    np.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    np.tileHeight = static_cast<float>(cfg.tileSize) * cfg.cs;
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << polyBits;
    impl_->mesh = dtAllocNavMesh();
    if (!impl_->mesh || dtStatusFailed(impl_->mesh->init(&np))) {
        Log::error("navigation mesh: init failed");
        impl_->release();
        return false;
    }
    impl_->query = dtAllocNavMeshQuery();
    // A search that uses up these 4096 nodes ends with a partial path, which calculatePath reports
    // as false.
    if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh, 4096))) {
        Log::error("navigation mesh: query init failed");
        impl_->release();
        return false;
    }

    // Tiles rasterise independently, most of a build's time: a few threads share them, and the
    // layers go into the cache in tile order, so the mesh is the same however the work was split.
    const int tiles = tw * th;
    // One list per tile, all made in advance: each thread writes only to the lists of the tiles it
    // claimed, so no lock is needed.
    std::vector<std::vector<std::pair<unsigned char*, int>>> tileLayers(static_cast<size_t>(tiles));
    std::atomic<int> nextTile{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    auto work = [&] {
        // Each thread has its own context and compressor, so nothing but the geometry and the tile
        // counter is shared while rasterising.
        rcContext ctx(false);
        PassThroughCompressor comp;
        try {
            // fetch_add hands out every tile number once. With 3 tiles per row, number 4 is column
            // 1 of row 1. Relaxed order is enough, because the joins make the results visible to
            // this thread.
            for (int i; (i = nextTile.fetch_add(1, std::memory_order_relaxed)) < tiles;)
                buildTileLayers(ctx, g, cfg, i % tw, i / tw, comp, tileLayers[static_cast<size_t>(i)]);
        } catch (...) {
            // An exception leaving a std::thread would end the program, so the first one is kept
            // for the caller. Moving the counter to the end stops the others after their current
            // tile.
            std::lock_guard lock(failureMutex);
            if (!failure) failure = std::current_exception();
            nextTile.store(tiles);
        }
    };
    const int threads = std::min({tiles, kMaxBuildThreads, 1 + helperThreads()});
    std::vector<std::thread> helpers;
    // Starts at 1 because the calling thread does a share of the work itself.
    for (int i = 1; i < threads; ++i) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
    // No buffer has reached the cache at this point, so all of them are freed here before the
    // exception goes on.
    if (failure) {
        for (auto& layers : tileLayers)
            for (auto& [data, size] : layers) dtFree(data);
        impl_->release();
        std::rethrow_exception(failure);
    }
    // The cache takes over a buffer only when addTile succeeds. A rejected one, for example when
    // no slot is left, is still ours to free.
    for (auto& layers : tileLayers)
        for (auto& [data, size] : layers)
            if (dtStatusFailed(impl_->cache->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) dtFree(data);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) impl_->cache->buildNavMeshTilesAt(x, y, impl_->mesh);

    impl_->crowd = dtAllocCrowd();
    if (!impl_->crowd || !impl_->crowd->init(std::max(1, s.maxAgents), s.maxAgentRadius, impl_->mesh)) {
        Log::error("navigation mesh: crowd init failed");
        impl_->release();
        return false;
    }
    *impl_->crowd->getEditableFilter(0) = impl_->filter;
    // Avoidance presets, low to high (Detour's own default samples far more than a crowd of
    // skeletons needs).
    static const unsigned char kDivs[4] = {5, 5, 7, 7}, kRings[4] = {2, 2, 2, 3}, kDepth[4] = {1, 2, 3, 3};
    // The preset number is what paramsOf passes as the agent's avoidance quality. Each starts as a
    // copy of Detour's settings, so only the fields set here differ.
    for (int q = 0; q < 4; ++q) {
        dtObstacleAvoidanceParams p = *impl_->crowd->getObstacleAvoidanceParams(q);
        p.velBias = 0.5f;
        p.adaptiveDivs = kDivs[q];
        p.adaptiveRings = kRings[q];
        p.adaptiveDepth = kDepth[q];
        impl_->crowd->setObstacleAvoidanceParams(q, &p);
    }
    meshChanged_ = true;
    Log::info("navigation mesh built: {}x{} tiles, {} polygons", tw, th, polygonCount());
    // Agents that do not fit keep index -1 and are tried again in update.
    for (NavMeshAgent* a : agents_) placeAgent(*a);
    return true;
}

int NavMesh::tileCount() const {
    if (!impl_->mesh) return 0;
    int n = 0;
    const dtNavMesh* m = impl_->mesh;
    // Every slot is visited; a slot in use is known by its header.
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) ++n;
    return n;
}

int NavMesh::polygonCount() const {
    if (!impl_->mesh) return 0;
    int n = 0;
    const dtNavMesh* m = impl_->mesh;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

// --- queries ------------------------------------------------------------------------------

bool NavMesh::samplePosition(const Vec3& point, Vec3& out, float maxDistance) const {
    // `out` is written only on success.
    if (!impl_->query) return false;
    float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(impl_->query->findNearestPoly(&point.x, ext, &impl_->filter, &ref, nearest)) || !ref) return false;
    Vec3 p(nearest[0], nearest[1], nearest[2]);
    // The search box reaches further at its corners than along its axes: for a distance of 2, up
    // to about 3.46. This check turns the box into a sphere.
    if (glm::length(p - point) > maxDistance) return false;
    out = p;
    return true;
}

// True only when the path reaches the polygon nearest to `to`. On false the corners may still hold
// a path to the closest place the search reached, or be empty.
bool NavMesh::calculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
    corners.clear();
    if (!impl_->query) return false;
    // Half sizes of the search box: both ends may lie up to 2 units sideways and 4 units in height
    // from the mesh.
    const float ext[3] = {2.0f, 4.0f, 2.0f};
    dtPolyRef startRef = 0, endRef = 0;
    float sp[3], ep[3];
    impl_->query->findNearestPoly(&from.x, ext, &impl_->filter, &startRef, sp);
    impl_->query->findNearestPoly(&to.x, ext, &impl_->filter, &endRef, ep);
    if (!startRef || !endRef) return false;
    // A route of more than 512 polygons is cut and so does not end at endRef, which makes the
    // result false.
    dtPolyRef path[512];
    int npath = 0;
    dtStatus st = impl_->query->findPath(startRef, endRef, sp, ep, &impl_->filter, path, &npath, 512);
    if (dtStatusFailed(st) || npath == 0) return false;
    float straight[256 * 3];
    int nstraight = 0;
    float endPos[3];
    dtVcopy(endPos, ep);
    // On a partial path the wanted end lies outside the last polygon, so the line is drawn to the
    // nearest point on that polygon instead.
    if (path[npath - 1] != endRef) impl_->query->closestPointOnPoly(path[npath - 1], ep, endPos, nullptr);
    impl_->query->findStraightPath(sp, endPos, path, npath, straight, nullptr, nullptr, &nstraight, 256);
    for (int i = 0; i < nstraight; ++i) corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return path[npath - 1] == endRef && !dtStatusDetail(st, DT_PARTIAL_RESULT);
}

// --- agents and obstacles -----------------------------------------------------------------

void NavMesh::addAgent(NavMeshAgent& a) {
    // Only registers the agent, and a second call does nothing. It enters the crowd at the next
    // update or rebuild, so agents may exist before there is a mesh.
    if (a.registered_) return;
    if (!scene_) scene_ = &a.scene();
    a.nav_ = this;
    a.registered_ = true;
    a.idx_ = -1;
    agents_.push_back(&a);
}

void NavMesh::removeAgent(NavMeshAgent& a) {
    if (!a.registered_) return;
    // The crowd holds a pointer to the agent as user data, so its entry goes before the agent
    // leaves the list.
    if (a.idx_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(a.idx_);
    a.idx_ = -1;
    a.registered_ = false;
    std::erase(agents_, &a);
}

// Carving waits for updateObstacles, which finds the obstacle without a ref.
void NavMesh::addObstacle(NavMeshObstacle& o) {
    if (o.registered_) return;
    if (!scene_) scene_ = &o.scene();
    o.nav_ = this;
    o.registered_ = true;
    obstacles_.push_back(&o);
}

void NavMesh::removeObstacle(NavMeshObstacle& o) {
    if (!o.registered_) return;
    // Detour queues removals and refuses when the queue is full. The ref is then kept without its
    // component, and updateObstacles repeats the removal until it is accepted.
    if (o.ref_ && impl_->cache && dtStatusFailed(impl_->cache->removeObstacle(o.ref_))) orphanObstacles_.push_back(o.ref_);
    o.ref_ = 0;
    o.registered_ = false;
    std::erase(obstacles_, &o);
}

namespace {
// Ranges grow with the agent: radius 0.5 looks for neighbours within 4 units and for path
// shortcuts within 15. Filter slot 0 is the one rebuild fills with the mesh's own filter.
dtCrowdAgentParams paramsOf(const NavMeshAgent& a, void* user, bool standing) {
    dtCrowdAgentParams p{};
    p.radius = a.radius();
    p.height = a.height();
    p.maxAcceleration = a.acceleration();
    p.maxSpeed = a.speed();
    p.collisionQueryRange = a.radius() * 8.0f;
    p.pathOptimizationRange = a.radius() * 30.0f;
    p.updateFlags = standing ? kStandingFlags
                             : DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                                   DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = static_cast<unsigned char>(a.avoidanceQuality());
    p.separationWeight = 2.0f;
    p.queryFilterType = 0;
    p.userData = user;
    return p;
}
} // namespace

// Does nothing without a crowd or for an agent already in it, so a caller that wants a fresh
// placement must first set the index to -1.
void NavMesh::placeAgent(NavMeshAgent& a) {
    if (!impl_->crowd || a.idx_ >= 0) return;
    // The crowd works with the point on the ground; the transform sits baseOffset_ above it.
    Vec3 pos = a.transform().position() - Vec3(0, a.baseOffset_, 0);
    dtCrowdAgentParams p = paramsOf(a, &a, false);
    a.idx_ = impl_->crowd->addAgent(&pos.x, &p);
    a.paramsDirty_ = false;
    a.holding_ = false;
    if (a.idx_ < 0) {
        Log::warn("navigation agent {}: the crowd is full", a.name());
        return;
    }
    // Off the mesh the crowd still accepts the agent but marks it invalid. It keeps its index, and
    // the warning is given once per agent.
    const dtCrowdAgent* ag = impl_->crowd->getAgent(a.idx_);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID && !a.warnedOffMesh_) {
        a.warnedOffMesh_ = true;
        Log::warn("navigation agent {} is not on the navigation mesh at ({}, {}, {})", a.name(), pos.x, pos.y, pos.z);
    }
    // A value no transform version is expected to have, so the next followExternalMoves compares
    // the crowd position with the transform.
    a.writtenVersion_ = ~0ull;
    // A new crowd entry has no target, so an earlier destination must be sent again.
    if (a.hasDestination_) a.requestPending_ = true;
}

// Sends the destination, moved to the nearest polygon, to the crowd. Clearing holding_ lets an
// agent that stood at its goal walk again.
void NavMesh::requestTarget(NavMeshAgent& a) {
    a.requestPending_ = false;
    if (a.idx_ < 0 || !impl_->crowd) return;
    const float ext[3] = {2.0f, 4.0f, 2.0f};
    dtPolyRef ref = 0;
    float nearest[3];
    impl_->query->findNearestPoly(&a.destination_.x, ext, &impl_->filter, &ref, nearest);
    // Keeps the wanted point, not the one on the mesh; afterCrowd measures the distance left to
    // it.
    a.requested_ = a.destination_;
    a.holding_ = false;
    // No ground near the destination: the old target is dropped as well, so the agent does not
    // keep walking to the previous place.
    if (!ref) {
        impl_->crowd->resetMoveTarget(a.idx_);
        return;
    }
    impl_->crowd->requestMoveTarget(a.idx_, ref, nearest);
}

void NavMesh::updateObstacles() {
    dtTileCache* tc = impl_->cache;
    if (!tc) return;
    bool requested = false;
    // Refs whose removal is refused again stay in the list for the next frame.
    std::erase_if(orphanObstacles_, [&](unsigned int ref) {
        if (dtStatusFailed(tc->removeObstacle(ref))) return false;
        requested = true;
        return true;
    });
    for (NavMeshObstacle* o : obstacles_) {
        bool want = o->carving_ && o->isActiveAndEnabled();
        Transform& t = o->transform();
        // Absolute values keep the hole's size positive under a mirrored scale.
        Vec3 scale = glm::abs(t.lossyScale());
        Vec3 c = t.transformPoint(o->center_);
        // An upright cylinder's hole does not turn with its object.
        const bool turns = o->shape_ == NavMeshObstacle::Shape::Box;
        float yaw = turns ? t.eulerAngles().y * kDeg2Rad : 0.0f;
        // A hole cannot be moved, so a changed obstacle is removed here and added again below.
        // Small drift is ignored, since each new carve rebuilds tiles; 0.05 radians is about 3
        // degrees.
        if (o->ref_ && (!want || o->changed_ || glm::length(c - o->carvedAt_) > o->carveMoveThreshold ||
                        std::fabs(yaw - o->carvedYaw_) > 0.05f)) {
            // If the queue refuses, the ref stays set. That blocks a second carve below and makes
            // the next frame try again.
            if (dtStatusSucceed(tc->removeObstacle(o->ref_))) {
                o->ref_ = 0;
                requested = true;
            }
        }
        if (want && !o->ref_) {
            Vec3 size = o->size_ * scale;
            dtObstacleRef ref = 0;
            dtStatus st;
            if (o->shape_ == NavMeshObstacle::Shape::Cylinder) {
                // Detour places a cylinder by the centre of its base but a box by its middle:
                // centre height 1 with height 2 gives base 0. The wider of x and z sets the
                // radius, so 2 by 3 becomes a circle of radius 1.5.
                float base[3] = {c.x, c.y - size.y * 0.5f, c.z};
                st = tc->addObstacle(base, std::max(size.x, size.z) * 0.5f, size.y, &ref);
            } else {
                float half[3] = {size.x * 0.5f, size.y * 0.5f, size.z * 0.5f};
                // Detour's turn about y has our sense (+z towards +x).
                st = tc->addBoxObstacle(&c.x, half, yaw, &ref);
            }
            if (dtStatusSucceed(st)) {
                o->ref_ = ref;
                o->carvedAt_ = c;
                o->carvedYaw_ = yaw;
                o->changed_ = false;
                requested = true;
            }
            // A full request queue is retried next frame.
        }
    }
    // Without new requests one call still runs, to pick up tiles left from an earlier frame. In
    // the usual idle case it reports up to date and no agent has to check its path.
    if (!requested) {
        bool upToDate = true;
        tc->update(0, impl_->mesh, &upToDate);
        if (upToDate) return;
    }
    // One update call rebuilds at most one tile, so this loops until the cache is done and agents
    // plan on the finished mesh in the same frame. After 1024 calls the rest waits for later
    // frames.
    for (int guard = 0; guard < 1024; ++guard) {
        bool upToDate = false;
        tc->update(0, impl_->mesh, &upToDate);
        ++tileRebuilds_;
        meshChanged_ = true;
        if (upToDate) break;
    }
}

// Brings the crowd in line with a transform that something else has moved. afterCrowd stores the
// version after its own writes, so an equal version means nobody touched it since.
void NavMesh::followExternalMoves(NavMeshAgent& a) {
    Transform& t = a.transform();
    if (t.version() == a.writtenVersion_) return;
    dtCrowdAgent* ag = impl_->crowd->getEditableAgent(a.idx_);
    if (!ag || !ag->active) return;
    Vec3 want = t.position() - Vec3(0, a.baseOffset_, 0);
    // An agent that is not walking, such as one off the mesh, skips the slide and is placed anew
    // at its new position.
    if (ag->state == DT_CROWDAGENT_STATE_WALKING && ag->corridor.getPathCount() > 0) {
        ag->corridor.movePosition(&want.x, impl_->query, &impl_->filter);
        Vec3 got(ag->corridor.getPos()[0], ag->corridor.getPos()[1], ag->corridor.getPos()[2]);
        // Only x and z count, because the mesh decides the height. Ending 0.3 from the wanted spot
        // is accepted, 0.8 is not.
        Vec2 d(got.x - want.x, got.z - want.z);
        if (glm::length(d) <= kFollowJump) {
            dtVcopy(ag->npos, ag->corridor.getPos());
            // The stored corners were found from the old position.
            ag->ncorners = 0;
            return;
        }
    }
    // Too far to slide there along the surface: re-place the agent.
    impl_->crowd->removeAgent(a.idx_);
    // Must come before placeAgent, which ignores agents that have an index.
    a.idx_ = -1;
    placeAgent(a);
}

// Takes over the result of the crowd step: updates the distance left, decides whether to stand or
// walk on, then writes position and heading.
void NavMesh::afterCrowd(NavMeshAgent& a, float dt) {
    const dtCrowdAgent* ag = impl_->crowd->getAgent(a.idx_);
    if (!ag || !ag->active) return;
    Vec3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);

    // Distance left along the path.
    if (a.hasDestination_) {
        Vec3 goal = a.requested_;
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0) {
            float d = 0.0f;
            Vec3 prev = pos;
            for (int i = 0; i < ag->ncorners; ++i) {
                Vec3 c(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
                d += glm::length(c - prev);
                prev = c;
            }
            // The crowd knows only the next few corners. If the last is not the path's end, the
            // rest counts as a straight line: corners 3 and 4 apart and then 10 to the goal give
            // 17, which may be less than the real way.
            if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) d += glm::length(goal - prev);
            a.remaining_ = d;
        } else {
            a.remaining_ = glm::length(goal - pos);
        }
        // Brake in time to stand at the stopping distance; walk again once the goal has
        // moved clearly beyond it.
        float v = dtVlen(ag->vel);
        // Braking distance v² / 2a: speed 4 with acceleration 8 needs 1 unit. With a stopping
        // distance of 1 and dt 0.02 the agent starts to brake at 1 + 1 - 0.08 = 1.92. Zero
        // acceleration gives no braking distance instead of a division by zero.
        float brake = a.acceleration_ > 0.0f ? v * v / (2.0f * a.acceleration_) : 0.0f;
        // Err on the near side (one frame of travel) so the agent ends within the distance.
        bool close = a.stoppingDistance_ > 0.0f && a.remaining_ <= a.stoppingDistance_ + brake - v * dt &&
                     ag->targetState == DT_CROWDAGENT_TARGET_VALID;
        // Once the agent is held it has no path to measure, so holding and resuming compare
        // straight distances.
        float straight = glm::length(goal - pos);
        if ((a.stopped_ || close) && !a.holding_) {
            const float zero[3] = {0, 0, 0};
            // Asking for zero velocity replaces the move target in the crowd, so walking on needs
            // a new request. One held at 1.5 sets off again when the goal is more than 1.75 away.
            impl_->crowd->requestMoveVelocity(a.idx_, zero);
            a.holding_ = true;
            a.holdDistance_ = std::max(straight, a.stoppingDistance_);
        } else if (a.holding_ && !a.stopped_ && straight > a.holdDistance_ + kResumeMargin) {
            a.requestPending_ = true;  // pushed away from the goal
        }
    } else {
        a.remaining_ = 0.0f;
    }

    Transform& t = a.transform();
    // An unchanged pose is not written again: a write marks the object and its colliders moved.
    if (a.updatePosition) {
        const Vec3 want = pos + Vec3(0, a.baseOffset_, 0);
        // The local position equals the world position only without a parent, so a child is
        // written every time.
        if (t.parent() || t.localPosition() != want) t.setPosition(want);
    }
    Vec3 vel(ag->vel[0], 0.0f, ag->vel[2]);
    // At very low speed the direction is mostly noise, so the agent keeps its heading.
    if (a.updateRotation && glm::length(vel) > 0.1f && dt > 0.0f) {
        // Yaw 0 looks along +z, so the arguments are x, z: moving along +x gives 90 degrees.
        float want = std::atan2(vel.x, vel.z) * kRad2Deg;
        float cur = t.eulerAngles().y;
        float step = deltaAngle(cur, want);
        // Limits the turn per frame: at 120 degrees per second and dt 0.05, a turn from 0 to 90
        // gets 6 degrees now.
        float maxStep = a.angularSpeed_ * dt;
        float yaw = cur + std::clamp(step, -maxStep, maxStep);
        const Quat q = quatFromEuler(Vec3(0, yaw, 0));
        if (t.parent() || glm::normalize(q) != t.localRotation()) t.setRotation(q);
    }
    // Must follow both writes above; otherwise the next update would take them for a move from
    // outside.
    a.writtenVersion_ = t.version();
}

void NavMesh::onAfterRoutines(Scene& scene, float dt) { update(scene, dt); }

void NavMesh::update(Scene& scene, float dt) {
    scene_ = &scene;
    if (!impl_->crowd) {
        if (!agents_.empty() && !warnedNoMesh_) {
            warnedNoMesh_ = true;
            Log::warn("navigation agents wait for a navigation mesh: none has been built for this scene");
        }
        return;
    }
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!(dt > 0.0f)) return;
    updateObstacles();
    dtCrowd& crowd = *impl_->crowd;

    // Read after updateObstacles, so it covers holes carved this frame as well as a rebuild since
    // the last update.
    bool changed = meshChanged_;
    meshChanged_ = false;
    for (NavMeshAgent* a : agents_) {
        // Newly added agents and those a full crowd turned away get another try each update.
        if (a->idx_ < 0) {
            placeAgent(*a);
            if (a->idx_ < 0) continue;
        }
        followExternalMoves(*a);
        // Following a move may have re-placed the agent, and that can fail.
        if (a->idx_ < 0) continue;
        if (changed && a->hasDestination_ && !a->requestPending_) {
            // Carving changed tiles: a path through them (anywhere along it, not only the next
            // few polygons Detour checks) or one that stopped short is planned again at once.
            // Shortcuts a removed carve opens are found by Detour's own topology optimisation.
            const dtCrowdAgent* ag = crowd.getAgent(a->idx_);
            bool replan = ag->partial || ag->targetState != DT_CROWDAGENT_TARGET_VALID;
            const dtPolyRef* path = ag->corridor.getPath();
            // A rebuilt tile gets a new salt, so polygon references into its old form are no
            // longer valid.
            for (int i = 0; i < ag->corridor.getPathCount() && !replan; ++i)
                if (!impl_->mesh->isValidPolyRef(path[i])) replan = true;
            // A held agent is left alone, because a new request would set it walking again.
            if (replan && !a->holding_) a->requestPending_ = true;
        }
        // While stopped, the request stays pending and is sent once the agent may move.
        if (a->requestPending_ && !a->stopped_) requestTarget(*a);
        const bool standing = a->holding_;
        // The crowd's own flags show which mode is active, so parameters are sent only on a
        // change. Holding is decided in afterCrowd and so takes effect here one update later.
        if (a->paramsDirty_ || standing != (crowd.getAgent(a->idx_)->params.updateFlags == kStandingFlags)) {
            dtCrowdAgentParams p = paramsOf(*a, a, standing);
            crowd.updateAgentParameters(a->idx_, &p);
            a->paramsDirty_ = false;
        }
    }

    crowd.update(dt, nullptr);

    for (NavMeshAgent* a : agents_)
        if (a->idx_ >= 0) afterCrowd(*a, dt);
    if (auto* pw = scene.system<PhysicsWorld>()) pw->invalidateSync();
}

// --- debug --------------------------------------------------------------------------------

std::vector<DebugSegment> NavMesh::debugLines() const {
    // An edge between two polygons comes out twice, once from each side.
    std::vector<DebugSegment> out;
    if (const dtNavMesh* m = impl_->mesh) {
        for (int i = 0; i < m->getMaxTiles(); ++i) {
            const dtMeshTile* tile = m->getTile(i);
            if (!tile || !tile->header) continue;
            for (int p = 0; p < tile->header->polyCount; ++p) {
                const dtPoly& poly = tile->polys[p];
                // An off-mesh connection is a link between two points and has no outline.
                if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
                for (int e = 0; e < poly.vertCount; ++e) {
                    // The modulo joins the last vertex to the first and closes the outline.
                    const float* v0 = &tile->verts[poly.verts[e] * 3];
                    const float* v1 = &tile->verts[poly.verts[(e + 1) % poly.vertCount] * 3];
                    // Zero means nothing lies beyond the edge. Edges on a tile seam carry a link
                    // mark, so they do not count as border.
                    bool border = poly.neis[e] == 0;
                    out.push_back({Vec3(v0[0], v0[1], v0[2]), Vec3(v1[0], v1[1], v1[2]),
                                   border ? debug_colors::kNavBorder : debug_colors::kNavPoly});
                }
            }
        }
    }
    if (impl_->crowd) {
        for (NavMeshAgent* a : agents_) {
            if (a->idx_ < 0) continue;
            const dtCrowdAgent* ag = impl_->crowd->getAgent(a->idx_);
            Vec3 prev(ag->npos[0], ag->npos[1], ag->npos[2]);
            for (int i = 0; i < ag->ncorners; ++i) {
                Vec3 c(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
                out.push_back({prev, c, debug_colors::kAgentPath});
                prev = c;
            }
        }
    }
    if (dtTileCache* tc = impl_->cache) {
        for (NavMeshObstacle* o : obstacles_) {
            if (!o->ref_) continue;
            const dtTileCacheObstacle* ob = tc->getObstacleByRef(o->ref_);
            if (!ob) continue;
            float mn[3], mx[3];
            // These bounds follow the axes, so a turned box is drawn as the larger box around it,
            // not as its real hole.
            tc->getObstacleBounds(ob, mn, mx);
            Vec3 c[4] = {{mn[0], mn[1], mn[2]}, {mx[0], mn[1], mn[2]}, {mx[0], mn[1], mx[2]}, {mn[0], mn[1], mx[2]}};
            // Each step adds one bottom edge, the top edge above it and one upright, 12 lines in
            // all.
            for (int k = 0; k < 4; ++k) {
                Vec3 a = c[k], b = c[(k + 1) % 4];
                Vec3 up(0, mx[1] - mn[1], 0);
                out.push_back({a, b, debug_colors::kObstacle});
                out.push_back({a + up, b + up, debug_colors::kObstacle});
                out.push_back({a, a + up, debug_colors::kObstacle});
            }
        }
    }
    return out;
}

} // namespace eng
