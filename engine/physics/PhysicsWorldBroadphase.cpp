// PhysicsWorld's broadphase: the dynamic grid (primary spheres by centre, a counting sort every
// step) and the static grid (every other collider by bounds, rebuilt when one of them moves), and
// the stamps that keep a collider found in several cells from being seen twice.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsWorldInternal.h"

#include <algorithm>
#include <cmath>

namespace engine
{
using namespace physics_detail;

namespace
{
// Grows `cell` by `growth` until a grid over a `width` × `depth` area has at most `maxCells`
// cells, and gives that grid's size.
void FitCells(float width, float depth, double maxCells, float growth, float& cell, int& nx, int& nz)
{
    for (;;)
    {
        const double cx = std::floor(width / cell) + 1.0, cz = std::floor(depth / cell) + 1.0;
        if (cx * cz <= maxCells)
        {
            nx = static_cast<int>(cx);
            nz = static_cast<int>(cz);
            return;
        }
        cell *= growth;
    }
}
} // namespace

void PhysicsWorld::NextStamp()
{
    if (++m_StampValue == 0)
    {
        std::fill(m_Stamp.begin(), m_Stamp.end(), 0u);
        m_StampValue = 1;
    }
}

bool PhysicsWorld::FirstStaticMeeting(int b, int layer, int c)
{
    if (m_Stamp[static_cast<std::size_t>(c)] == m_StampValue)
        return false;
    m_Stamp[static_cast<std::size_t>(c)] = m_StampValue;
    const uint8_t f = m_Colliders.flags[c];
    if (!(f & kColAlive) || (f & kColTrigger))
        return false;
    const int body = m_Colliders.body[c];
    if (body == b || (body >= 0 && !(m_Bodies.flags[body] & kBodyKinematic)))
        return false;
    return LayersCollide(layer, m_Colliders.layer[c]);
}

void PhysicsWorld::BuildStaticGrid()
{
    StaticGrid& g = m_Static;
    g.dirty = false;
    g.oversize.clear();
    m_StaticExtras.clear();
    const int n = m_Colliders.Size();
    float minX = 1e30f, minZ = 1e30f, maxX = -1e30f, maxZ = -1e30f;
    int count = 0;
    for (int c = 0; c < n; ++c)
    {
        uint8_t& f = m_Colliders.flags[c];
        f = static_cast<uint8_t>(f & ~(kColInGrid | kColInExtras));
        if (!(f & kColAlive))
            continue;
        const Vector3& lo = m_Colliders.lo[c];
        const Vector3& hi = m_Colliders.hi[c];
        if (!(std::isfinite(lo.x) && std::isfinite(lo.z) && std::isfinite(hi.x) && std::isfinite(hi.z)))
        {
            g.oversize.push_back(c); // tested by everyone rather than lost
            f |= kColInGrid | kColInExtras;
            continue;
        }
        minX = std::min(minX, lo.x);
        minZ = std::min(minZ, lo.z);
        maxX = std::max(maxX, hi.x);
        maxZ = std::max(maxZ, hi.z);
        ++count;
    }
    g.nx = g.nz = 0;
    if (count == 0)
        return;
    // Cells of at least 4 units, coarser when the colliders spread far.
    g.cell = 4.0f;
    FitCells(maxX - minX, maxZ - minZ, 4.0 * count + 4096.0, 2.0f, g.cell, g.nx, g.nz);
    g.inv = 1.0f / g.cell;
    g.minX = minX;
    g.minZ = minZ;
    const std::size_t cells = static_cast<std::size_t>(g.nx) * static_cast<std::size_t>(g.nz);
    g.start.assign(cells + 1, 0);
    auto range = [&](int c, int& ix0, int& ix1, int& iz0, int& iz1) {
        ix0 = std::clamp(FloorToInt((m_Colliders.lo[c].x - minX) * g.inv), 0, g.nx - 1);
        ix1 = std::clamp(FloorToInt((m_Colliders.hi[c].x - minX) * g.inv), 0, g.nx - 1);
        iz0 = std::clamp(FloorToInt((m_Colliders.lo[c].z - minZ) * g.inv), 0, g.nz - 1);
        iz1 = std::clamp(FloorToInt((m_Colliders.hi[c].z - minZ) * g.inv), 0, g.nz - 1);
    };
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int c = 0; c < n; ++c)
        {
            uint8_t& f = m_Colliders.flags[c];
            if (!(f & kColAlive) || ((f & kColInGrid) && pass == 0))
                continue;
            if (pass == 1 && (f & kColInExtras))
                continue; // marked oversize in pass 0
            int ix0, ix1, iz0, iz1;
            range(c, ix0, ix1, iz0, iz1);
            if (pass == 0 && (ix1 - ix0 + 1) * (iz1 - iz0 + 1) > kOversizeCells)
            {
                g.oversize.push_back(c);
                f |= kColInGrid | kColInExtras; // InExtras marks "oversize" for the second pass only
                continue;
            }
            for (int iz = iz0; iz <= iz1; ++iz)
                for (int ix = ix0; ix <= ix1; ++ix)
                {
                    const std::size_t cell = static_cast<std::size_t>(ix + iz * g.nx);
                    if (pass == 0)
                        ++g.start[cell + 1];
                    else
                        g.entries[static_cast<std::size_t>(g.start[cell]++)] = c;
                }
        }
        if (pass == 0)
        {
            for (std::size_t i = 1; i <= cells; ++i)
                g.start[i] += g.start[i - 1];
            g.entries.resize(static_cast<std::size_t>(g.start[cells]));
        }
    }
    // The scatter advanced every start to the next cell's; shift back.
    for (std::size_t i = cells; i > 0; --i)
        g.start[i] = g.start[i - 1];
    g.start[0] = 0;
    for (int c = 0; c < n; ++c)
        if (m_Colliders.flags[c] & kColAlive)
            m_Colliders.flags[c] = static_cast<uint8_t>((m_Colliders.flags[c] & ~kColInExtras) | kColInGrid);
}

void PhysicsWorld::BuildDynamicGrid()
{
    DynamicGrid& g = m_Dyn;
    PhysicsBodies& B = m_Bodies;
    const int n = B.Size();
    g.cellOf.resize(static_cast<std::size_t>(n));
    m_DynExtras.clear();
    if (!m_Bounds.valid)
        for (int b = 0; b < n; ++b)
            if ((B.flags[b] & (kBodyAlive | kBodyHasSphere)) == (kBodyAlive | kBodyHasSphere))
                m_Bounds.Add(B.cx[b], B.cz[b], B.radius[b]);
    const float minX = m_Bounds.minX, minZ = m_Bounds.minZ, maxX = m_Bounds.maxX, maxZ = m_Bounds.maxZ;
    const float maxR = m_Bounds.maxR;
    const int count = m_Bounds.count;
    m_Bounds.valid = false; // good for this build only
    g.nx = g.nz = 0;
    g.slack = 0.0f;
    g.maxRadius = maxR;
    g.entries.clear();
    if (count == 0)
    {
        for (int b = 0; b < n; ++b)
            B.flags[b] = static_cast<uint16_t>(B.flags[b] & ~(kBodyInGrid | kBodyInExtras));
        return;
    }
    // One sphere per cell centre; cells of a diameter find every touching pair in the 3x3 block.
    // At most about two cells per sphere (coarser when the spheres spread thin): the cells are
    // walked and summed every step, and a sparse grid costs more in empty cells than it saves.
    g.cell = std::max(2.0f * maxR * m_CellScale, 0.05f);
    FitCells(maxX - minX, maxZ - minZ, 2.0 * count + 1024.0, 1.5f, g.cell, g.nx, g.nz);
    g.inv = 1.0f / g.cell;
    g.minX = minX;
    g.minZ = minZ;
    const std::size_t cells = static_cast<std::size_t>(g.nx) * static_cast<std::size_t>(g.nz);
    g.start.assign(cells + 1, 0);
    g.bnx = ((g.nx - 1) >> DynamicGrid::kLayerBlockShift) + 1;
    g.bnz = ((g.nz - 1) >> DynamicGrid::kLayerBlockShift) + 1;
    uint32_t present = 0;
    int placed = 0;
    for (int b = 0; b < n; ++b)
    {
        uint16_t& f = B.flags[b];
        f = static_cast<uint16_t>(f & ~(kBodyInGrid | kBodyInExtras));
        g.cellOf[static_cast<std::size_t>(b)] = -1;
        if ((f & (kBodyAlive | kBodyHasSphere)) != (kBodyAlive | kBodyHasSphere))
            continue;
        const float x = B.cx[b], z = B.cz[b];
        if (!(std::isfinite(x) && std::isfinite(z) && std::isfinite(B.cy[b])))
            continue; // never found, never pushed: a body that went to infinity is left alone
        ++placed;
        const int ix = std::min(g.nx - 1, static_cast<int>((x - minX) * g.inv));
        const int iz = std::min(g.nz - 1, static_cast<int>((z - minZ) * g.inv));
        const int cell = ix + iz * g.nx;
        g.cellOf[static_cast<std::size_t>(b)] = cell;
        ++g.start[static_cast<std::size_t>(cell) + 1];
        present |= 1u << (B.layer[b] & 31);
    }
    // The masks tell cells apart only when spheres of two or more layers share the grid; with one
    // layer a query either wants it (every non-empty cell holds it) or finds none of the grid.
    g.singleLayer = (present & (present - 1)) == 0 ? present : 0u;
    if (!g.singleLayer)
    {
        g.layers.assign(cells, 0u);
        g.blockLayers.assign(static_cast<std::size_t>(g.bnx) * static_cast<std::size_t>(g.bnz), 0u);
        for (int b = 0; b < n; ++b)
        {
            const int cell = g.cellOf[static_cast<std::size_t>(b)];
            if (cell < 0)
                continue;
            const int ix = cell % g.nx, iz = cell / g.nx;
            const uint32_t layerBit = 1u << (B.layer[b] & 31);
            g.layers[static_cast<std::size_t>(cell)] |= layerBit;
            g.blockLayers[static_cast<std::size_t>((ix >> DynamicGrid::kLayerBlockShift) +
                                                   (iz >> DynamicGrid::kLayerBlockShift) * g.bnx)] |= layerBit;
        }
    }
    for (std::size_t i = 1; i <= cells; ++i)
        g.start[i] += g.start[i - 1];
    g.entries.resize(static_cast<std::size_t>(placed));
    m_Cursor.assign(g.start.begin(), g.start.end() - 1);
    for (int b = 0; b < n; ++b)
    {
        const int cell = g.cellOf[static_cast<std::size_t>(b)];
        if (cell < 0)
            continue;
        g.entries[static_cast<std::size_t>(m_Cursor[static_cast<std::size_t>(cell)]++)] = b;
        B.flags[b] |= kBodyInGrid;
    }
}
} // namespace engine
