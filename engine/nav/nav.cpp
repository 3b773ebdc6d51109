/*
 * Builds a walkable polygon mesh from scene geometry with Recast, answers nearest-point, path and
 * ray queries on it with Detour, and steps agents along the paths found. UpdateSync validates its
 * sources, builds into a fresh state and moves that into the shared one, which registrations see
 * without registering again. Queries first go through Locate, which picks the registered state
 * whose surface is nearest, and then stay within that state. Once a frame Step plans for its
 * agents, steers them around each other and moves them over the surface; agents store positions
 * rather than polygon references, so a rebuild between steps does not strand them.
 */
#include "engine/nav/nav.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <span>
#include <sstream>
#include <string>
#include <utility>

namespace engine::nav {

using math::Vector3;

namespace {

// Largest grid side in voxels: with a voxel size of 0.2 the bounds may span 1638.4 units in x and
// in z.
constexpr int kMaxSide = 8192;
// Sizes both the polygon corridor and the corner list of a path. A corridor cut off at this length
// does not end in the goal polygon, so FindPath reports it as Partial.
constexpr int kMaxPathPolygons = 256;
// The query's search node pool, and also the iteration budget of each sliced search call.
constexpr int kMaxNodes = 4096;
// The half box a path's or cast's ends are looked up in.
constexpr Vector3 kEndExtents{2, 4, 2};

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float Norm(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float Flat(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
Vector3 Point(const float* p) { return {p[0], p[1], p[2]}; }

std::string OwnerName(const BuildSource& source) {
    const core::SceneObject* owner = source.owner.Get();
    return owner != nullptr ? "\"" + owner->name + "\"" : "(no owner)";
}

std::string BoundsText(const math::Box& bounds) {
    std::ostringstream text;
    const Vector3 lo = bounds.min(), hi = bounds.max();
    text << "(" << lo.x << ", " << lo.y << ", " << lo.z << ")–(" << hi.x << ", " << hi.y << ", " << hi.z << ")";
    return text.str();
}

// A deleter that takes the library's free function as a template argument, so it has no state.
// unique_ptr skips it for null.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

// The convex hull of `points` in x–z, counter-clockwise.
std::vector<Vector3> HullXz(std::vector<Vector3> points) {
    // The chain below depends on this order: x first, then z among equal x.
    std::sort(points.begin(), points.end(), [](Vector3 a, Vector3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    // Positive when o, a, b turn counter-clockwise with x to the right and z up; 0 when they lie
    // on one line or coincide.
    const auto cross = [](Vector3 o, Vector3 a, Vector3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
    // A point is pushed at most once by each of the two passes, so twice the count is enough room.
    std::vector<Vector3> hull(points.size() * 2);
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        // The first pass builds the lower chain. Popping on 0 as well as on negative turns drops
        // duplicates and points in the middle of a straight edge.
        hull[k++] = points[i];
    }
    // The way back builds the upper chain; t keeps it from popping points of the finished lower
    // one.
    for (std::size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
        hull[k++] = points[i - 1];
    }
    // The second pass ends on the starting point again, so the last entry is dropped. Points all
    // on one line leave two entries, which the caller skips as having no area.
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

}  // namespace

// The result of one build. The query keeps a plain pointer to the mesh, so the two must be
// replaced and released together. Both stay null when nothing is walkable.
struct NavState {
    Owned<dtNavMesh, dtFreeNavMesh> mesh;
    Owned<dtNavMeshQuery, dtFreeNavMeshQuery> query;
    // The polygon flag of each area present (0: none of that area).
    std::array<unsigned short, 32> areaFlag{};
    int polygons = 0;

    // Translates area bits to the polygon flags this build handed out, so the same mask can give
    // different flags on another state. If areas 0 and 3 got flags 1 and 2, mask 0b1000 gives 2. A
    // mask naming only absent areas gives 0, which admits no polygon.
    dtQueryFilter Filter(AreaMask mask) const {
        dtQueryFilter filter;
        unsigned short include = 0;
        for (int i = 0; i < 32; ++i) {
            if ((mask >> i) & 1u) include |= areaFlag[static_cast<std::size_t>(i)];
        }
        filter.setIncludeFlags(include);
        filter.setExcludeFlags(0);
        return filter;
    }
};

NavData::NavData() : state_(std::make_shared<NavState>()) {}
NavData::~NavData() = default;

int NavData::PolygonCount() const { return state_->polygons; }
dtNavMeshQuery* NavData::DetourQuery() const { return state_->query.get(); }
unsigned short NavData::DetourFlags(AreaMask mask) const { return state_->Filter(mask).getIncludeFlags(); }

// Works in three stages: check the input, build into `fresh`, then move it over the current state.
// Since *state_ is written only by the last statement, a throw at any earlier point leaves the
// previous mesh in use.
void NavData::UpdateSync(const std::vector<BuildSource>& sources, const BuildSettings& settings, const math::Box& bounds) {
    const Vector3 lo = bounds.min(), hi = bounds.max();
    // Height is sampled twice as finely as the ground plane: 0.1 for the default voxel of 0.2.
    const float cs = settings.voxelSize, ch = settings.voxelSize / 2;
    if (!Finite(lo) || !Finite(hi) || !(hi.x > lo.x) || !(hi.y > lo.y) || !(hi.z > lo.z)) {
        throw NavError("navigation bounds " + BoundsText(bounds) + " are empty");
    }
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(cs > 0) || !std::isfinite(cs)) throw NavError("navigation voxel size must be above 0");
    // Compared as floats, before the grid size is turned into integers.
    if ((hi.x - lo.x) / cs > kMaxSide || (hi.z - lo.z) / cs > kMaxSide) {
        throw NavError("navigation bounds " + BoundsText(bounds) + " are over 8192 voxels a side");
    }
    for (const BuildSource& source : sources) {
        if (source.area < 0 || source.area > 31) {
            throw NavError("navigation source " + OwnerName(source) + " has area " + std::to_string(source.area) +
                           " outside 0 to 31");
        }
        // A box has no vertices to check here; its placed corners are checked when it is marked.
        if (source.mesh == nullptr) continue;
        const auto& positions = source.mesh->DrawingPositions();
        for (const Vector3& p : positions) {
            if (!Finite(p)) throw NavError("navigation source " + OwnerName(source) + " has a vertex that is not a number");
        }
        for (int s = 0; s < source.mesh->SubMeshCount(); ++s) {
            for (std::uint32_t index : source.mesh->DrawingIndices(s)) {
                // Indices are used directly to address the vertex array below, so one past the end
                // must not get through.
                if (index >= positions.size()) {
                    throw NavError("navigation source " + OwnerName(source) + " has index " + std::to_string(index) +
                                   " past its " + std::to_string(positions.size()) + " vertices");
                }
            }
        }
    }

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = settings.maxSlope;
    // Agent sizes become voxel counts, rounded so that the mesh never promises more than the agent
    // can do: height and radius go up, the step goes down. The defaults give 20 voxels of height,
    // a climb of 2 and a radius of 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.stepHeight / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cs);
    cfg.maxSimplificationError = 1.3f;
    // Both areas are in cells: isolated regions under 4 cells are dropped, and those under 20 are
    // merged into a neighbour where possible.
    cfg.minRegionArea = 4;
    cfg.mergeRegionArea = 20;
    // Six is also the most vertices per polygon that Detour accepts.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cs * 6;
    cfg.detailSampleMaxError = ch;
    // Passing the address of x relies on Vector3 holding x, y and z next to each other as floats.
    // The Detour calls further down rely on it too.
    rcVcopy(cfg.bmin, &lo.x);
    rcVcopy(cfg.bmax, &hi.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    auto fresh = std::make_shared<NavState>();
    // Always throws, so the code after a failed step is not reached; the owning pointers release
    // what was allocated so far.
    const auto fail = [&](const char* step) { throw NavError(std::string("navigation build failed at ") + step); };
    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) fail("the heightfield");
    for (const BuildSource& source : sources) {
        if (source.mesh == nullptr) continue;
        std::vector<float> verts;
        for (const Vector3& p : source.mesh->DrawingPositions()) {
            const Vector3 w = source.placement.MapPoint(p);
            verts.insert(verts.end(), {w.x, w.y, w.z});
        }
        std::vector<int> tris;
        for (int s = 0; s < source.mesh->SubMeshCount(); ++s) {
            const auto& indices = source.mesh->DrawingIndices(s);
            if (source.mesh->TopologyOf(s) == render::Topology::Triangles) {
                // An incomplete group of indices at the end is ignored, here and for quads.
                for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                    tris.insert(tris.end(), {static_cast<int>(indices[i]), static_cast<int>(indices[i + 1]),
                                             static_cast<int>(indices[i + 2])});
                }
            } else {
                for (std::size_t i = 0; i + 3 < indices.size(); i += 4) {
                    const int a = static_cast<int>(indices[i]), b = static_cast<int>(indices[i + 1]),
                              c = static_cast<int>(indices[i + 2]), d = static_cast<int>(indices[i + 3]);
                    // Any topology other than triangles is read as quads, split along the a–c
                    // diagonal: 0, 1, 2, 3 becomes 0, 1, 2 and 0, 2, 3.
                    tris.insert(tris.end(), {a, b, c, a, c, d});
                }
            }
        }
        const int nt = static_cast<int>(tris.size() / 3), nv = static_cast<int>(verts.size() / 3);
        if (nt == 0) continue;
        // Recast walks either winding up; a triangle facing down is walkable from above too.
        std::vector<int> upward = tris;
        for (int t = 0; t < nt; ++t) {
            const float* a = &verts[3 * upward[3 * t]];
            const float* b = &verts[3 * upward[3 * t + 1]];
            const float* c = &verts[3 * upward[3 * t + 2]];
            // The y part of the triangle's normal. For a = (0,0,0), b = (1,0,0), c = (0,0,1) it is
            // -1, so b and c are swapped and the triangle faces up. Upright triangles give 0 and
            // stay as they are.
            const float ny = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
            if (ny < 0) std::swap(upward[3 * t + 1], upward[3 * t + 2]);
        }
        std::vector<unsigned char> areas(static_cast<std::size_t>(nt), RC_NULL_AREA);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, upward.data(), nt, areas.data());
        for (unsigned char& a : areas) {
            // Areas are stored one higher, since Recast's null area is 0 and would swallow area 0.
            // Triangles that are too steep keep the null area but are still rasterized, so they
            // block the way.
            if (a != RC_NULL_AREA) a = static_cast<unsigned char>(source.area + 1);
        }
        // Where surfaces merge with tops within the climb height of each other, Recast keeps the
        // larger area number.
        if (!rcRasterizeTriangles(&ctx, verts.data(), nv, upward.data(), areas.data(), nt, *solid, cfg.walkableClimb)) {
            fail("rasterizing");
        }
    }
    // This filter can make low obstacles walkable again, so it runs first: the next two then still
    // take away ledges and places without enough headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) fail("the compact heightfield");
    // The compact heightfield holds its own copy of what is needed, so the larger one can go
    // early.
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) fail("erosion");
    // Boxes only relabel cells that are still walkable and never add surface. They are applied in
    // source order, so where two overlap the later one wins, and either wins over the area of the
    // mesh below.
    for (const BuildSource& source : sources) {
        if (source.mesh != nullptr) continue;
        const Vector3 h = source.size * 0.5f;
        // Zero, negative and NaN sizes all end up here and mark nothing.
        if (!(h.x > 0) || !(h.y > 0) || !(h.z > 0)) continue;
        std::vector<Vector3> corners;
        float ymin = FLT_MAX, ymax = -FLT_MAX;
        for (int i = 0; i < 8; ++i) {
            // The low three bits of i pick the signs: i = 5 gives +x, -y, +z.
            const Vector3 c = source.placement.MapPoint({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
            if (!Finite(c)) throw NavError("navigation source " + OwnerName(source) + " has a placement that is not a number");
            corners.push_back(c);
            ymin = std::min(ymin, c.y);
            ymax = std::max(ymax, c.y);
        }
        const std::vector<Vector3> hull = HullXz(corners);
        if (hull.size() < 3) continue;
        std::vector<float> verts;
        for (const Vector3& c : hull) verts.insert(verts.end(), {c.x, 0.0f, c.z});
        // Cells are marked by their centres: grown by half a cell, the marked cells cover the whole
        // footprint, so nothing walks through a corner of it.
        std::vector<float> grown(verts.size() * 2 + 6);
        // Growing may bevel a sharp corner into two vertices, hence a buffer for twice the corners
        // plus two: 10 vertices for a hull of 4. A result of 0 means the grown outline did not
        // fit, and the plain hull is marked instead.
        const int count = rcOffsetPoly(verts.data(), static_cast<int>(hull.size()), cs / 2, grown.data(),
                                       static_cast<int>(grown.size() / 3));
        rcMarkConvexPolyArea(&ctx, count > 0 ? grown.data() : verts.data(), count > 0 ? count : static_cast<int>(hull.size()),
                             ymin, ymax, static_cast<unsigned char>(source.area + 1), *chf);
    }
    // The monotone partition needs no distance field, so none is built. The border is 0 because
    // there is a single tile.
    if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) fail("the regions");
    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) fail("the contours");
    Owned<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
    if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) fail("the polygons");
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) fail("the detail");

    // With no polygons `fresh` keeps its null mesh and query. That is a valid result, not an
    // error, and it replaces the previous mesh.
    if (poly->npolys > 0) {
        int bits = 0;
        for (int i = 0; i < poly->npolys; ++i) {
            // Undoes the shift by one made when the areas were marked.
            const int area = poly->areas[i] - 1;
            auto& flag = fresh->areaFlag[static_cast<std::size_t>(area)];
            if (flag == 0) {
                // Detour polygon flags have 16 bits and each area takes one in order of first
                // appearance. Areas met as 5, 0, 5 get flags 1, 2, 1; a seventeenth different area
                // has no bit left.
                if (bits == 16) throw NavError("navigation bounds " + BoundsText(bounds) + " hold more than 16 walkable areas");
                flag = static_cast<unsigned short>(1u << bits++);
            }
            poly->flags[i] = flag;
        }
        dtNavMeshCreateParams params{};
        params.verts = poly->verts;
        params.vertCount = poly->nverts;
        params.polys = poly->polys;
        params.polyAreas = poly->areas;
        params.polyFlags = poly->flags;
        params.polyCount = poly->npolys;
        params.nvp = poly->nvp;
        params.detailMeshes = detail->meshes;
        params.detailVerts = detail->verts;
        params.detailVertsCount = detail->nverts;
        params.detailTris = detail->tris;
        params.detailTriCount = detail->ntris;
        // These three are in world units, unlike their voxel counterparts in cfg.
        params.walkableHeight = settings.agentHeight;
        params.walkableRadius = settings.agentRadius;
        params.walkableClimb = settings.stepHeight;
        rcVcopy(params.bmin, poly->bmin);
        rcVcopy(params.bmax, poly->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&params, &data, &size)) fail("the navigation data");
        fresh->mesh.reset(dtAllocNavMesh());
        // With this flag the mesh owns the buffer once init succeeds. After a failure it does not,
        // so the buffer is freed here.
        if (dtStatusFailed(fresh->mesh->init(data, size, DT_TILE_FREE_DATA))) {
            dtFree(data);
            fail("the navigation mesh");
        }
        fresh->query.reset(dtAllocNavMeshQuery());
        if (dtStatusFailed(fresh->query->init(fresh->mesh.get(), kMaxNodes))) fail("the query");
        fresh->polygons = poly->npolys;
    }
    // In place: registrations hold the state itself.
    *state_ = std::move(*fresh);
}

// --- NavWorld ---

namespace {
// One process-wide list that owns nothing: a world adds itself when constructed and takes itself
// out when destroyed.
std::vector<std::pair<const core::ObjectTable*, NavWorld*>>& Worlds() {
    static std::vector<std::pair<const core::ObjectTable*, NavWorld*>> worlds;
    return worlds;
}
}  // namespace

// The world holds this list by shared pointer and registrations hold it weakly, so a registration
// can tell when its world is gone.
struct NavWorld::Registration::Entries {
    std::vector<NavWorld::Entry> list;
};

const std::vector<NavWorld::Entry>& NavWorld::Registered() const { return entries_->list; }

NavWorld::NavWorld(loop::FrameLoop& loop) : loop_(loop), entries_(std::make_shared<Registration::Entries>()) {
    Worlds().emplace_back(&loop.Table(), this);
    // Asleep without agents, so a host without any pays nothing in the phase.
    step_ = loop.AttachAsleep(loop::Phase::Animation, [this] { Step(); });
}

NavWorld::~NavWorld() {
    // Agents can outlive the world. With the pointer cleared, Warp returns false and OnDisabled
    // does not touch the destroyed list.
    for (NavigationAgent* agent : agents_) agent->world_ = nullptr;
    auto& worlds = Worlds();
    std::erase_if(worlds, [this](const auto& entry) { return entry.second == this; });
}

NavWorld* NavWorld::Of(const core::ObjectTable& table) {
    for (const auto& [t, world] : Worlds()) {
        if (t == &table) return world;
    }
    return nullptr;
}

// Leaves `other` without a list, so its destructor does not remove the entry that now belongs to
// this one.
NavWorld::Registration::Registration(Registration&& other) noexcept
    : entries_(std::exchange(other.entries_, {})), id_(other.id_) {}

NavWorld::Registration& NavWorld::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        // Gives up the entry held so far before taking over the new one. The self check matters,
        // as Remove would otherwise drop the very entry being moved.
        Remove();
        entries_ = std::exchange(other.entries_, {});
        id_ = other.id_;
    }
    return *this;
}

// Finds the entry by id rather than by position, since other removals shift the list. Resetting
// the weak pointer makes registered() false and a second call do nothing.
void NavWorld::Registration::Remove() {
    if (const std::shared_ptr<Entries> entries = entries_.lock()) {
        std::erase_if(entries->list, [this](const Entry& entry) { return entry.id == id_; });
    }
    entries_.reset();
}

NavWorld::Registration NavWorld::Add(const NavData& data) {
    Registration registration;
    registration.entries_ = entries_;
    registration.id_ = nextId_++;
    // Shares the state itself, so it outlives the NavData if need be. Adding the same data twice
    // makes two entries with separate ids.
    entries_->list.push_back({registration.id_, data.state_});
    return registration;
}

// Asks each registered state for its nearest polygon inside the box and keeps the closest; on a
// tie the earlier registration wins. `polygon` and `nearest` are written only on success, and the
// polygon means something only to the state returned.
const NavState* NavWorld::Locate(Vector3 point, Vector3 extents, AreaMask mask, std::uint32_t& polygon,
                                 Vector3& nearest) const {
    if (!Finite(point)) return nullptr;
    const NavState* best = nullptr;
    float bestDistance = FLT_MAX;
    for (const Entry& entry : Registered()) {
        const NavState& state = *entry.state;
        if (!state.query) continue;
        const dtQueryFilter filter = state.Filter(mask);
        dtPolyRef ref = 0;
        float found[3];
        // Finding nothing in the box is still a success in Detour, with a reference of 0, so both
        // are tested.
        if (dtStatusFailed(state.query->findNearestPoly(&point.x, &extents.x, &filter, &ref, found)) || ref == 0) continue;
        const float distance = Norm(Point(found) - point);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &state;
            polygon = ref;
            nearest = Point(found);
        }
    }
    return best;
}

SampleHit NavWorld::SampleNearest(Vector3 point, float maxDistance, AreaMask mask) const {
    // The negated form turns away NaN along with negative distances.
    if (!(maxDistance >= 0)) return {};
    const float reach = std::min(maxDistance, 1e6f);
    std::uint32_t polygon = 0;
    Vector3 nearest;
    if (Locate(point, {reach, reach, reach}, mask, polygon, nearest) == nullptr) return {};
    const float distance = Norm(nearest - point);
    // The search box is a cube, which reaches further at its corners: with a maximum of 5, a point
    // 4 away in both x and z lies inside it but is 5.66 away.
    if (distance > maxDistance) return {};
    return {true, nearest, distance};
}

// Finds the polygon corridor first and then pulls it tight into corners. The end is looked up only
// in the state that holds the start, so a path never crosses from one registered mesh to another.
bool NavWorld::FindPath(Vector3 from, Vector3 to, AreaMask mask, NavPath& path) const {
    // Reset first, so every early return leaves an Invalid path without corners.
    path = NavPath{PathStatus::Invalid, {}, mask};
    std::uint32_t startRef = 0;
    Vector3 start;
    const NavState* state = Locate(from, kEndExtents, mask, startRef, start);
    if (state == nullptr || !Finite(to)) return false;
    const dtQueryFilter filter = state->Filter(mask);
    dtPolyRef endRef = 0;
    float endPoint[3];
    if (dtStatusFailed(state->query->findNearestPoly(&to.x, &kEndExtents.x, &filter, &endRef, endPoint)) || endRef == 0) {
        return false;
    }
    std::array<dtPolyRef, kMaxPathPolygons> polys{};
    int count = 0;
    // Any-angle search: the corridor follows sight lines rather than polygon edge midpoints, so it
    // does not go the long way round an obstacle turned across the way.
    dtStatus status = state->query->initSlicedFindPath(startRef, endRef, &start.x, endPoint, &filter, DT_FINDPATH_ANY_ANGLE);
    while (dtStatusInProgress(status)) status = state->query->updateSlicedFindPath(kMaxNodes, nullptr);
    if (dtStatusSucceed(status)) status = state->query->finalizeSlicedFindPath(polys.data(), &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return false;
    // The last polygon is compared too, which catches a corridor that stopped short of the goal.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[static_cast<std::size_t>(count - 1)] != endRef;
    float end[3];
    rcVcopy(end, endPoint);
    // The goal lies outside the last polygon reached, so the path ends at the point of that
    // polygon closest to it.
    if (partial) state->query->closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], endPoint, end, nullptr);
    std::array<float, 3 * kMaxPathPolygons> straight{};
    int corners = 0;
    if (dtStatusFailed(state->query->findStraightPath(&start.x, end, polys.data(), count, straight.data(), nullptr, nullptr,
                                                      &corners, kMaxPathPolygons)) ||
        corners == 0) {
        return false;
    }
    for (int i = 0; i < corners; ++i) path.corners.push_back(Point(&straight[static_cast<std::size_t>(3 * i)]));
    path.status = partial ? PathStatus::Partial : PathStatus::Complete;
    return true;
}

// Both results that are not a clean run to `to` count as stopped: at `from` when there is no
// surface, at the projected start when Detour refuses the cast.
SurfaceRay NavWorld::SurfaceRaycast(Vector3 from, Vector3 to, AreaMask mask) const {
    std::uint32_t startRef = 0;
    Vector3 start;
    const NavState* state = Locate(from, kEndExtents, mask, startRef, start);
    if (state == nullptr || !Finite(to)) return {true, from};
    const dtQueryFilter filter = state->Filter(mask);
    float t = 0, normal[3];
    std::array<dtPolyRef, kMaxPathPolygons> polys{};
    int count = 0;
    if (dtStatusFailed(state->query->raycast(startRef, &start.x, &to.x, &filter, &t, normal, polys.data(), &count,
                                             kMaxPathPolygons))) {
        return {true, start};
    }
    // Detour sets t to a huge value when no edge is hit. Otherwise t is the fraction travelled:
    // 0.25 on a cast from x = 0 to x = 8 stops at x = 2. The height is interpolated the same way,
    // not read from the surface.
    if (t >= 1) return {false, to};
    return {true, start + (to - start) * t};
}

// --- agents ---

namespace {

// Steps at most maxChange towards `to` without overshooting: from the origin to (3, 0, 4) with 1
// gives (0.6, 0, 0.8). The test for 0 keeps the division from seeing a zero length.
Vector3 MoveTowards(Vector3 from, Vector3 to, float maxChange) {
    const Vector3 d = to - from;
    const float length = Norm(d);
    if (length <= maxChange || length == 0) return to;
    return from + d * (maxChange / length);
}

// Neighbours an agent looks at, and how far ahead it looks.
constexpr float kNeighbourRange = 2.0f;
// In seconds. It also stands for "no meeting" in TimeToMeet and scales the avoidance score.
constexpr float kHorizon = 2.0f;
// Corners nearer than this count as passed.
constexpr float kCornerReach = 0.05f;
// Room kept between circles beyond their radii.
constexpr float kClearance = 0.1f;

// Seconds until two circles meet in x–z (p: the other's offset, w: own velocity less the other's);
// kHorizon when they do not within it, 0 when already overlapping and not parting.
float TimeToMeet(Vector3 p, Vector3 w, float r) {
    // Solves |p - w t| = r, that is a t² - 2 b t + c = 0. With p = (4, 0, 0), w = (2, 0, 0) and r
    // = 1, a = 4, b = 8 and c = 15, and the earlier root is (8 - 2) / 4 = 1.5 seconds.
    const float a = w.x * w.x + w.z * w.z, b = p.x * w.x + p.z * w.z, c = p.x * p.x + p.z * p.z - r * r;
    if (c < 0) return b > 0 ? 0.0f : kHorizon;
    // Without relative motion towards the other there is no meeting, and a is not 0 in the
    // division below.
    if (a == 0 || b <= 0) return kHorizon;
    const float disc = b * b - a * c;
    if (disc < 0) return kHorizon;
    return std::min(kHorizon, (b - std::sqrt(disc)) / a);
}

}  // namespace

bool NavigationAgent::Warp(Vector3 position) {
    if (world_ == nullptr) return false;
    const SampleHit hit = world_->SampleNearest(position, 5.0f, kAllAreas);
    if (!hit.hit) return false;
    position_ = hit.position;
    velocity_ = desired_ = {};
    ResetPath();
    return true;
}

// Checks everything before writing, so a refusal, including one for a corner that is not finite,
// leaves the current path running.
bool NavigationAgent::SetPath(const NavPath& path) {
    if (path.status == PathStatus::Invalid || path.corners.empty()) return false;
    for (const Vector3& c : path.corners) {
        if (!Finite(c)) return false;
    }
    path_ = path;
    corner_ = 0;
    hasPath_ = true;
    if (Norm(path_.corners[0] - position_) > 0) {
        // The walk starts from where the agent is.
        path_.corners.insert(path_.corners.begin(), position_);
    }
    return true;
}

// Leaves velocity_ alone: an agent in motion slows down at its acceleration instead of stopping
// dead.
void NavigationAgent::ResetPath() {
    hasPath_ = false;
    path_ = NavPath{};
    corner_ = 0;
    desired_ = {};
}

float NavigationAgent::remainingDistance() const {
    if (!hasPath_) return 0;
    const auto& c = path_.corners;
    // corner_ is a valid index whenever there is a path: SetPath refuses empty ones and Plan never
    // goes past the last corner.
    float total = Norm(c[corner_] - position_);
    for (std::size_t i = corner_ + 1; i < c.size(); ++i) total += Norm(c[i] - c[i - 1]);
    return total;
}

void NavigationAgent::OnEnabled() {
    // The world is looked up only here, so an agent enabled before its world exists stays without
    // one until it is enabled again.
    world_ = NavWorld::Of(Owner().Table());
    if (world_ != nullptr) {
        world_->agents_.push_back(this);
        world_->step_.Wake();
    }
}

void NavigationAgent::OnDisabled() {
    if (world_ != nullptr) {
        std::erase(world_->agents_, this);
        // The last agent to leave puts the step back to sleep.
        if (world_->agents_.empty()) world_->step_.Sleep();
    }
    world_ = nullptr;
}

void NavigationAgent::Plan() {
    desired_ = {};
    if (!hasPath_) return;
    const auto& c = path_.corners;
    while (corner_ + 1 < c.size() && Flat(c[corner_] - position_) < kCornerReach) ++corner_;
    // Inside the stopping distance the agent wants to stand, but it keeps its path, so hasPath()
    // stays true.
    if (remainingDistance() <= stoppingDistance) return;
    Vector3 towards = c[corner_] - position_;
    towards.y = 0;
    const float length = Flat(towards);
    // Steers in x–z only, at full speed; Move takes the height from the surface.
    if (length > 0) desired_ = towards * (speed / length);
}

void NavigationAgent::Move(const NavWorld& world, float step) {
    // A velocity written through SetVelocity is used unchanged for one step. Otherwise the
    // velocity turns towards the chosen one by at most acceleration * step, which is 0.16 for 8
    // and a step of 0.02.
    Vector3 v = velocityWritten_ ? velocity_ : MoveTowards(velocity_, chosen_, acceleration * step);
    velocityWritten_ = false;
    // A frame without time moves nothing, and the velocity below is divided by step.
    if (step <= 0) return;
    const AreaMask mask = hasPath_ ? path_.mask : kAllAreas;
    std::uint32_t ref = 0;
    Vector3 start;
    // Looked up afresh each step, so the agent continues on whatever mesh is there after an
    // update.
    const NavState* state = world.Locate(position_, kEndExtents, mask, ref, start);
    if (state == nullptr) {
        velocity_ = {};
        return;
    }
    const dtQueryFilter filter = state->Filter(mask);
    const Vector3 target = start + v * step;
    float result[3];
    std::array<dtPolyRef, 16> visited{};
    int count = 0;
    // Slides along the mesh borders instead of crossing them, passing only through polygons the
    // filter admits.
    if (dtStatusFailed(state->query->moveAlongSurface(ref, &start.x, &target.x, &filter, result, visited.data(), &count,
                                                      static_cast<int>(visited.size())))) {
        velocity_ = {};
        return;
    }
    Vector3 moved = Point(result);
    float height = 0;
    // The point returned by the slide is not fitted to the surface height, so that is read from
    // the last polygon visited.
    if (count > 0 && dtStatusSucceed(state->query->getPolyHeight(visited[static_cast<std::size_t>(count - 1)], result, &height))) {
        moved.y = height;
    }
    // Taken from the distance really covered, so an agent held back by a wall reports its lower
    // speed and accelerates from there.
    velocity_ = (moved - position_) / step;
    position_ = moved;
}

// Plans for all, chooses for all, then moves all. Choices thus see positions and velocities from
// before anyone moved, and do not depend on the order of the agents.
void NavWorld::Step() {
    const float step = loop_.clock.frameDuration;
    const std::vector<NavigationAgent*> agents = agents_;
    for (NavigationAgent* agent : agents) agent->Plan();
    for (NavigationAgent* agent : agents) {
        agent->chosen_ = agent->desired_;
        const float want = Flat(agent->desired_);
        if (agent->avoidanceQuality == AvoidanceQuality::Off || want == 0) continue;
        std::vector<const NavigationAgent*>& near = near_;
        near.clear();
        for (const NavigationAgent* other : agents) {
            // An agent avoids only those with an equal or smaller number: 50 steers around 10, 10
            // ignores 50, and equals avoid each other.
            if (other != agent && other->avoidancePriority <= agent->avoidancePriority &&
                Flat(other->position_ - agent->position_) <= kNeighbourRange) {
                near.push_back(other);
            }
        }
        if (near.empty()) continue;
        // The desired velocity scores 0 when it meets no one within the horizon, and nothing
        // scores below 0: then it stands.
        const auto meetsFirst = [&](Vector3 v) {
            float meet = kHorizon;
            for (const NavigationAgent* other : near) {
                meet = std::min(meet, TimeToMeet(other->position_ - agent->position_, v - other->velocity_,
                                                 agent->radius + other->radius + kClearance));
            }
            return meet;
        };
        // No meeting ahead means the desired velocity stands and the fan below is skipped.
        if (meetsFirst(agent->desired_) >= kHorizon) continue;
        // Candidates fan out from the desired heading, right before left at equal turns, at a few speeds.
        const bool good = agent->avoidanceQuality == AvoidanceQuality::Good;
        // Steps per half circle: 15 degrees each for Good, 30 for Medium.
        const int turns = good ? 12 : 6;
        static constexpr float kGoodSpeeds[] = {1.0f, 0.66f, 0.33f}, kMediumSpeeds[] = {1.0f, 0.5f};
        const std::span<const float> speeds = good ? std::span<const float>(kGoodSpeeds) : std::span<const float>(kMediumSpeeds);
        const float heading = std::atan2(agent->desired_.x, agent->desired_.z);
        float bestScore = FLT_MAX;
        for (int turn = 0; turn <= 2 * turns; ++turn) {
            // The turns run 0, +1, -1, +2, -2 and so on, so smaller turns are tried before larger
            // ones.
            const int side = turn == 0 ? 0 : (turn % 2 == 1 ? 1 : -1);
            const float angle = heading + static_cast<float>(side * ((turn + 1) / 2)) * (3.14159265f / static_cast<float>(turns));
            for (float fraction : speeds) {
                const Vector3 v{std::sin(angle) * want * fraction, 0, std::cos(angle) * want * fraction};
                // The turn alone bounds the score from below: no neighbour can lower it.
                const float turned = Flat(v - agent->desired_) / want;
                if (turned >= bestScore - 1e-6f) continue;
                // Trades deviation, 0 to 2, against an early meeting, 0 to 3. Going straight into
                // a meeting 0.5 seconds away scores 2.25, while a free way 30 degrees aside at
                // full speed scores about 0.52 and wins.
                const float score = turned + 3.0f * (kHorizon - meetsFirst(v)) / kHorizon;
                // The margin lets the earlier candidate win near ties, so rounding does not decide
                // the side.
                if (score < bestScore - 1e-6f) {
                    bestScore = score;
                    agent->chosen_ = v;
                }
            }
        }
    }
    for (NavigationAgent* agent : agents) {
        // Only agents that still belong to this world are moved.
        if (agent->world_ == this) agent->Move(*this, step);
    }
}

}  // namespace engine::nav
