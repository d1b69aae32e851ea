#pragma once
// What the pieces of PhysicsWorld share: collider slot flags, limits, small helpers, the query
// record and the two walks over the grids every piece uses (static cells, and a query over both
// grids). Internal to the physics module; include only from PhysicsWorld*.cpp.

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace physics_detail
{
enum ColliderFlags : uint8_t
{
    kColAlive = 1 << 0,
    kColTrigger = 1 << 1,
    kColInGrid = 1 << 2,
    kColInExtras = 1 << 3,
};

constexpr int kOversizeCells = 64;      // a collider over more static cells is tested by every query
constexpr int kDynamicExtrasLimit = 256; // more bodies outside the grid: rebuild it for the query
constexpr int kStaticExtrasLimit = 32;

inline bool LayersCollide(int a, int b) { return (Physics::GetLayerCollisionMask(a) >> (b & 31)) & 1u; }

inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
} // namespace physics_detail

using namespace physics_detail;

struct PhysicsWorld::Query
{
    bool box = false;
    Vector3 c{0.0f};
    float r = 0.0f;
    Obb obb{};
    Vector3 lo{0.0f}, hi{0.0f};
    uint32_t mask = kAllLayers;
    bool triggers = true;
    bool synced = false; // use the layers read by the step (triggers) instead of the live ones
    int self = -1;       // collider slot to leave out
};

template <class Fn>
void PhysicsWorld::ForStaticCells(const Vector3& lo, const Vector3& hi, Fn&& fn)
{
    const StaticGrid& g = m_Static;
    if (g.nx == 0)
        return;
    const float fx0 = (lo.x - g.minX) * g.inv, fx1 = (hi.x - g.minX) * g.inv;
    const float fz0 = (lo.z - g.minZ) * g.inv, fz1 = (hi.z - g.minZ) * g.inv;
    if (!(fx1 >= 0.0f && fz1 >= 0.0f && fx0 < static_cast<float>(g.nx) && fz0 < static_cast<float>(g.nz)))
        return;
    const int ix0 = std::max(0, FloorToInt(fx0)), ix1 = std::min(g.nx - 1, FloorToInt(fx1));
    const int iz0 = std::max(0, FloorToInt(fz0)), iz1 = std::min(g.nz - 1, FloorToInt(fz1));
    for (int iz = iz0; iz <= iz1; ++iz)
        for (int ix = ix0; ix <= ix1; ++ix)
        {
            const int cell = ix + iz * g.nx;
            for (int e = g.start[static_cast<std::size_t>(cell)]; e < g.start[static_cast<std::size_t>(cell) + 1]; ++e)
                fn(g.entries[static_cast<std::size_t>(e)]);
        }
}

template <class Sink>
void PhysicsWorld::RunQuery(const Query& q, Sink& sink)
{
    const PhysicsBodies& B = m_Bodies;
    // The kept layers are current unless some layer changed since the step read them.
    const bool synced = q.synced || GameObject::LayerChangeCount() == m_LayerChanges;
    // Dynamic spheres (never triggers).
    auto testBody = [&](int b) -> bool {
        const uint16_t f = B.flags[b];
        if ((f & (kBodyAlive | kBodyHasSphere)) != (kBodyAlive | kBodyHasSphere))
            return true;
        const int layer = synced ? B.layer[b] : B.sphereObject[b]->layer();
        if (!((q.mask >> layer) & 1u))
            return true;
        const Vector3 c{B.cx[b], B.cy[b], B.cz[b]};
        const float r = B.radius[b];
        bool hit;
        if (q.box)
            hit = SphereOverlapsObb(c, r, q.obb);
        else
        {
            const Vector3 d = c - q.c;
            const float rs = q.r + r;
            hit = glm::dot(d, d) <= rs * rs;
        }
        if (!hit)
            return true;
        return sink(static_cast<Collider*>(B.sphere[b]), b, B.sphereSerial[b]);
    };
    const DynamicGrid& g = m_Dyn;
    // With the spheres of one layer only, the masks are not kept (see BuildDynamicGrid): a query
    // not asking for that layer has nothing to find in the grid, and one asking searches it all.
    const bool masked = synced && !g.singleLayer;
    if (g.nx > 0 && !(synced && g.singleLayer && !(g.singleLayer & q.mask)))
    {
        const float reach = g.maxRadius + g.slack;
        const float fx0 = (q.lo.x - reach - g.minX) * g.inv, fx1 = (q.hi.x + reach - g.minX) * g.inv;
        const float fz0 = (q.lo.z - reach - g.minZ) * g.inv, fz1 = (q.hi.z + reach - g.minZ) * g.inv;
        if (fx1 >= 0.0f && fz1 >= 0.0f && fx0 < static_cast<float>(g.nx) && fz0 < static_cast<float>(g.nz))
        {
            const int ix0 = std::max(0, FloorToInt(fx0)), ix1 = std::min(g.nx - 1, FloorToInt(fx1));
            const int iz0 = std::max(0, FloorToInt(fz0)), iz1 = std::min(g.nz - 1, FloorToInt(fz1));
            const int cx = std::clamp(FloorToInt((q.c.x - g.minX) * g.inv), ix0, ix1);
            const int cz = std::clamp(FloorToInt((q.c.z - g.minZ) * g.inv), iz0, iz1);
            // The masks hold the layers of the build; after a layer change (not synced) bodies
            // are tested against their objects' live layers, so every cell is searched.
            constexpr int shift = DynamicGrid::kLayerBlockShift;
            auto visit = [&](int ix, int iz) -> bool {
                if (masked && !(g.blockLayers[static_cast<std::size_t>((ix >> shift) + (iz >> shift) * g.bnx)] & q.mask))
                    return true;
                const int cell = ix + iz * g.nx;
                if (masked && !(g.layers[static_cast<std::size_t>(cell)] & q.mask))
                    return true;
                const int e1 = g.start[static_cast<std::size_t>(cell) + 1];
                for (int e = g.start[static_cast<std::size_t>(cell)]; e < e1; ++e)
                {
                    const int b = g.entries[static_cast<std::size_t>(e)];
                    if ((B.flags[b] & kBodyInGrid) && !testBody(b))
                        return false;
                }
                return true;
            };
            // Rings of cells around the centre's cell, nearest first, each clipped to the query's
            // cells. Rings nearer than the nearest block holding one of the query's layers hold
            // nothing it can find and are not walked.
            const int rings = std::max(std::max(cx - ix0, ix1 - cx), std::max(cz - iz0, iz1 - cz));
            int first = 0;
            if (masked)
            {
                first = rings + 1;
                for (int bz = iz0 >> shift; bz <= (iz1 >> shift); ++bz)
                    for (int bx = ix0 >> shift; bx <= (ix1 >> shift); ++bx)
                    {
                        if (!(g.blockLayers[static_cast<std::size_t>(bx + bz * g.bnx)] & q.mask))
                            continue;
                        const int xlo = std::max(bx << shift, ix0), xhi = std::min(((bx + 1) << shift) - 1, ix1);
                        const int zlo = std::max(bz << shift, iz0), zhi = std::min(((bz + 1) << shift) - 1, iz1);
                        const int dx = std::max({xlo - cx, cx - xhi, 0}), dz = std::max({zlo - cz, cz - zhi, 0});
                        first = std::min(first, std::max(dx, dz));
                    }
            }
            if (first == 0 && !visit(cx, cz))
                return;
            for (int k = std::max(first, 1); k <= rings; ++k)
            {
                const int xa = std::max(cx - k, ix0), xb = std::min(cx + k, ix1);
                if (cz - k >= iz0)
                    for (int x = xa; x <= xb; ++x)
                        if (!visit(x, cz - k))
                            return;
                const int za = std::max(cz - k + 1, iz0), zb = std::min(cz + k - 1, iz1);
                for (int z = za; z <= zb; ++z)
                {
                    if (cx - k >= ix0 && !visit(cx - k, z))
                        return;
                    if (cx + k <= ix1 && !visit(cx + k, z))
                        return;
                }
                if (cz + k <= iz1)
                    for (int x = xa; x <= xb; ++x)
                        if (!visit(x, cz + k))
                            return;
            }
        }
    }
    for (int b : m_DynExtras)
        if (!(B.flags[b] & kBodyInGrid) && !testBody(b))
            return;

    // Everything else.
    const Colliders& C = m_Colliders;
    auto testCollider = [&](int c) -> bool {
        if (m_Stamp[static_cast<std::size_t>(c)] == m_StampValue)
            return true;
        m_Stamp[static_cast<std::size_t>(c)] = m_StampValue;
        const uint8_t f = C.flags[c];
        if (!(f & kColAlive) || c == q.self || (!q.triggers && (f & kColTrigger)))
            return true;
        const int layer = synced ? C.layer[c] : C.object[c]->layer();
        if (!((q.mask >> layer) & 1u))
            return true;
        const Vector3& lo = C.lo[c];
        const Vector3& hi = C.hi[c];
        if (lo.x > q.hi.x || hi.x < q.lo.x || lo.y > q.hi.y || hi.y < q.lo.y || lo.z > q.hi.z || hi.z < q.lo.z)
            return true;
        bool hit;
        if (C.shape[c] == ColliderShape::Sphere)
        {
            const float r = C.half[c].x;
            if (q.box)
                hit = SphereOverlapsObb(C.center[c], r, q.obb);
            else
            {
                const Vector3 d = C.center[c] - q.c;
                const float rs = q.r + r;
                hit = glm::dot(d, d) <= rs * rs;
            }
        }
        else
        {
            const Obb box{C.center[c], C.axisX[c], C.axisY[c], C.axisZ[c], C.half[c]};
            hit = q.box ? ObbOverlapsObb(q.obb, box) : SphereOverlapsObb(q.c, q.r, box);
        }
        if (!hit)
            return true;
        return sink(C.owner[c], C.body[c], C.serial[c]);
    };
    NextStamp();
    bool go = true;
    auto gridCell = [&](int c) {
        if (go && (C.flags[c] & kColInGrid))
            go = testCollider(c);
    };
    ForStaticCells(q.lo, q.hi, gridCell);
    for (std::size_t i = 0; go && i < m_Static.oversize.size(); ++i)
        go = testCollider(m_Static.oversize[i]);
    for (std::size_t i = 0; go && i < m_StaticExtras.size(); ++i)
    {
        const int c = m_StaticExtras[i];
        if (!(C.flags[c] & kColInGrid))
            go = testCollider(c);
    }
}
} // namespace engine
