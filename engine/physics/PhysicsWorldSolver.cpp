// PhysicsWorld's contacts: dynamic spheres pushed out of each other and out of static and
// kinematic boxes and spheres, a few relaxation passes over the pairs the dynamic grid finds.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsWorldInternal.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// Pushes one pair of spheres apart along the line of centres, by their inverse masses, when they
// overlap. With `kEqual` every sphere has the same, non-zero inverse mass (a crowd of one kind of
// unit): each takes half, saving a division.
template <bool kEqual>
inline void SolvePair(float* sx, float* sy, float* sz, const float* sr, const float* sw, int a, int c)
{
    const float dx = sx[c] - sx[a], dy = sy[c] - sy[a], dz = sz[c] - sz[a];
    const float rs = sr[a] + sr[c];
    const float d2 = dx * dx + dy * dy + dz * dz;
    if (d2 >= rs * rs)
        return;
    const float wa = kEqual ? 0.5f : sw[a], wc = kEqual ? 0.5f : sw[c];
    const float invW = kEqual ? 1.0f : 1.0f / (wa + wc);
    if (d2 < 1e-12f)
    {
        // Same centre: part along X, the earlier one to -X, so the outcome is fixed.
        sx[a] -= rs * wa * invW;
        sx[c] += rs * wc * invW;
        return;
    }
    const float d = std::sqrt(d2);
    const float k = (rs - d) / d * invW;
    sx[a] -= dx * k * wa;
    sy[a] -= dy * k * wa;
    sz[a] -= dz * k * wa;
    sx[c] += dx * k * wc;
    sy[c] += dy * k * wc;
    sz[c] += dz * k * wc;
}

// One relaxation pass over a list of sphere pairs (two position indices each). The list is in
// grid order, so a pair and the next usually share a sphere, and each would wait for the one
// before it (a square root and a division, then the stores it reads). Instead four stretches of
// the list, far apart in the grid, are taken in turn a pair at a time: four pairs in flight that
// touch different spheres, which the processor works on together. The order stays fixed, so the
// outcome does too.
template <bool kEqual>
void SolvePairs(float* sx, float* sy, float* sz, const float* sr, const float* sw, const int32_t* list, int listCount)
{
    const int stretch = 2 * (listCount / 8); // list entries in each of the four stretches
    const int32_t* l0 = list;
    const int32_t* l1 = l0 + stretch;
    const int32_t* l2 = l1 + stretch;
    const int32_t* l3 = l2 + stretch;
    for (int j = 0; j < stretch; j += 2)
    {
        SolvePair<kEqual>(sx, sy, sz, sr, sw, l0[j], l0[j + 1]);
        SolvePair<kEqual>(sx, sy, sz, sr, sw, l1[j], l1[j + 1]);
        SolvePair<kEqual>(sx, sy, sz, sr, sw, l2[j], l2[j + 1]);
        SolvePair<kEqual>(sx, sy, sz, sr, sw, l3[j], l3[j + 1]);
    }
    for (int j = 4 * stretch; j < listCount; j += 2) // the last few pairs
        SolvePair<kEqual>(sx, sy, sz, sr, sw, list[j], list[j + 1]);
}

void SolvePairs(bool equal, float* sx, float* sy, float* sz, const float* sr, const float* sw, const int32_t* list,
                int listCount)
{
    if (equal)
        SolvePairs<true>(sx, sy, sz, sr, sw, list, listCount);
    else
        SolvePairs<false>(sx, sy, sz, sr, sw, list, listCount);
}
} // namespace

using namespace physics_detail;

void PhysicsWorld::SolveContacts()
{
    const DynamicGrid& g = m_Dyn;
    PhysicsBodies& B = m_Bodies;
    const int count = static_cast<int>(g.entries.size());
    m_PairEntries = 0;
    m_StaticPairs.clear();
    m_StaticPairsHoldBodies = false;
    if (count == 0)
        return;
    const int32_t* entries = g.entries.data();

    // Which layers are present, and whether any two of them meet.
    uint32_t present = 0;
    bool anyDynamic = false;
    for (int k = 0; k < count; ++k)
    {
        const int b = entries[k];
        present |= 1u << (B.layer[b] & 31);
        anyDynamic |= B.invMass[b] > 0.0f;
    }
    if (!anyDynamic)
        return;
    bool spherePairs = false;
    for (int l = 0; l < 32 && !spherePairs; ++l)
        if ((present >> l) & 1u)
            spherePairs = (Physics::GetLayerCollisionMask(l) & present) != 0;

    // Static and kinematic colliders, each looking for the dynamic spheres near it (walls touch
    // few of a crowd, so this is much less work than every sphere looking for walls).
    const float reachR = g.maxRadius * 1.2f;
    for (int c = 0; c < m_Colliders.Size(); ++c)
    {
        const uint8_t f = m_Colliders.flags[c];
        if (!(f & kColAlive) || (f & kColTrigger))
            continue;
        const int body = m_Colliders.body[c];
        if (body >= 0 && !(B.flags[body] & kBodyKinematic))
            continue;
        const Vector3& clo = m_Colliders.lo[c];
        const Vector3& chi = m_Colliders.hi[c];
        const float fx0 = (clo.x - reachR - g.minX) * g.inv, fx1 = (chi.x + reachR - g.minX) * g.inv;
        const float fz0 = (clo.z - reachR - g.minZ) * g.inv, fz1 = (chi.z + reachR - g.minZ) * g.inv;
        if (!(fx1 >= 0.0f && fz1 >= 0.0f && fx0 < static_cast<float>(g.nx) && fz0 < static_cast<float>(g.nz)))
            continue;
        const int ix0 = std::max(0, FloorToInt(fx0)), ix1 = std::min(g.nx - 1, FloorToInt(fx1));
        const int iz0 = std::max(0, FloorToInt(fz0)), iz1 = std::min(g.nz - 1, FloorToInt(fz1));
        const uint32_t meets = Physics::GetLayerCollisionMask(m_Colliders.layer[c]);
        for (int iz = iz0; iz <= iz1; ++iz)
        {
            const int row = iz * g.nx;
            const int e1 = g.start[static_cast<std::size_t>(row + ix1 + 1)];
            for (int e = g.start[static_cast<std::size_t>(row + ix0)]; e < e1; ++e)
            {
                const int b = entries[e];
                if (B.invMass[b] <= 0.0f || b == body || !((meets >> B.layer[b]) & 1u))
                    continue;
                const float r = B.radius[b] * 1.2f;
                if (B.cx[b] - r > chi.x || B.cx[b] + r < clo.x || B.cy[b] - r > chi.y || B.cy[b] + r < clo.y ||
                    B.cz[b] - r > chi.z || B.cz[b] + r < clo.z)
                    continue;
                m_StaticPairs.push_back(e);
                m_StaticPairs.push_back(c);
            }
        }
    }
    if (!spherePairs && m_StaticPairs.empty())
        return;

    // The positions the contacts work on: in grid order when spheres meet each other (neighbours
    // sit next to each other in memory), else the bodies' own arrays.
    float *sx, *sy, *sz;
    const float* sr;
    bool equalMasses = B.invMass[entries[0]] > 0.0f; // every sphere's inverse mass the same, not zero
    const int32_t* map; // position index -> body slot for the step's start positions
    if (spherePairs)
    {
        m_Sx.resize(static_cast<std::size_t>(count));
        m_Sy.resize(static_cast<std::size_t>(count));
        m_Sz.resize(static_cast<std::size_t>(count));
        m_Sr.resize(static_cast<std::size_t>(count));
        m_Sw.resize(static_cast<std::size_t>(count));
        m_SLayer.resize(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k)
        {
            const int b = entries[k];
            equalMasses &= B.invMass[b] == B.invMass[entries[0]];
            m_Sx[k] = B.cx[b];
            m_Sy[k] = B.cy[b];
            m_Sz[k] = B.cz[b];
            m_Sr[k] = B.radius[b];
            m_Sw[k] = B.invMass[b];
            m_SLayer[k] = B.layer[b];
        }
        sx = m_Sx.data();
        sy = m_Sy.data();
        sz = m_Sz.data();
        sr = m_Sr.data();
        map = entries;
    }
    else
    {
        // Index the bodies directly: static pairs hold body slots from here on.
        for (std::size_t i = 0; i < m_StaticPairs.size(); i += 2)
            m_StaticPairs[i] = entries[m_StaticPairs[i]];
        m_StaticPairsHoldBodies = true;
        sx = B.cx.data();
        sy = B.cy.data();
        sz = B.cz.data();
        sr = B.radius.data();
        map = nullptr;
        for (std::size_t i = 0; i < m_StaticPairs.size(); i += 2)
        {
            const int b = m_StaticPairs[i];
            B.hx[b] = B.cx[b];
            B.hy[b] = B.cy[b];
            B.hz[b] = B.cz[b];
        }
    }

    int pairEntries = 0; // of m_Pairs, which stays as long as the longest list a step needed
    if (spherePairs)
    {
        const float* sw = m_Sw.data();
        const uint8_t* sl = m_SLayer.data();
        const int32_t* start = g.start.data();
        // Every candidate is written, and its test decides whether the end moves past it: in a
        // jam a third of the candidates are pairs, so a branch on the test is often guessed
        // wrong, and that cost more than the test itself.
        int32_t* out = m_Pairs.data();
        auto candidates = [&](int a, int c0, int c1) {
            const float ax = sx[a], ay = sy[a], az = sz[a], ar = sr[a], aw = sw[a];
            const uint32_t meets = Physics::GetLayerCollisionMask(sl[a]);
            for (int c = c0; c < c1; ++c)
            {
                const float dx = sx[c] - ax, dy = sy[c] - ay, dz = sz[c] - az;
                const float reach = (ar + sr[c]) * 1.2f; // a margin for pushes of this step
                const bool pair = (dx * dx + dy * dy + dz * dz < reach * reach) & (aw + sw[c] > 0.0f) &
                                  (((meets >> (sl[c] & 31)) & 1u) != 0);
                out[pairEntries] = a;
                out[pairEntries + 1] = c;
                pairEntries += pair ? 2 : 0;
            }
        };
        for (int iz = 0; iz < g.nz; ++iz)
            for (int ix = 0; ix < g.nx; ++ix)
            {
                const int cell = ix + iz * g.nx;
                const int s0 = start[cell], s1 = start[cell + 1];
                if (s0 == s1)
                    continue;
                const bool right = ix + 1 < g.nx, up = iz + 1 < g.nz, left = ix > 0;
                const int r1 = right ? start[cell + 2] : s1;
                const int rowUp = cell + g.nx;
                const int u0 = up ? start[left ? rowUp - 1 : rowUp] : 0;
                const int u1 = up ? start[(right ? rowUp + 1 : rowUp) + 1] : 0;
                // Room for every candidate of the cell (the list's room was reserved for the
                // crowd, so this grows it only in a step denser than any before).
                const std::size_t most = static_cast<std::size_t>(pairEntries) +
                                         2 * static_cast<std::size_t>(s1 - s0) * static_cast<std::size_t>(r1 - s0 + u1 - u0);
                if (most > m_Pairs.size())
                {
                    m_Pairs.resize(std::max(most, m_Pairs.capacity()));
                    out = m_Pairs.data();
                }
                // Own cell, then the forward half of the neighbours: every pair once.
                for (int a = s0; a < s1; ++a)
                    candidates(a, a + 1, s1);
                for (int a = s0; a < s1; ++a)
                    candidates(a, s1, r1);
                for (int a = s0; a < s1; ++a)
                    candidates(a, u0, u1);
            }
    }
    m_PairEntries = pairEntries;

    const int32_t* pairs = m_Pairs.data();
    const int pairCount = pairEntries;
    auto resolveStatic = [&](int k, int c) {
        const Vector3 p{sx[k], sy[k], sz[k]};
        Vector3 push;
        if (m_Colliders.shape[c] == ColliderShape::Sphere)
        {
            const Vector3 d = p - m_Colliders.center[c];
            const float rs = sr[k] + m_Colliders.half[c].x;
            const float d2 = glm::dot(d, d);
            if (d2 >= rs * rs)
                return;
            if (d2 < 1e-12f)
                push = Vector3(rs, 0.0f, 0.0f);
            else
            {
                const float dist = std::sqrt(d2);
                push = d * ((rs - dist) / dist);
            }
        }
        else
        {
            const Obb box{m_Colliders.center[c], m_Colliders.axisX[c], m_Colliders.axisY[c], m_Colliders.axisZ[c],
                          m_Colliders.half[c]};
            const int b = map ? map[k] : k;
            const Vector3 from{m_X0[b], m_Y0[b], m_Z0[b]};
            if (!SphereObbPush(p, sr[k], box, push, &from))
                return;
        }
        sx[k] += push.x;
        sy[k] += push.y;
        sz[k] += push.z;
    };
    auto solveStatics = [&] {
        for (std::size_t i = 0; i < m_StaticPairs.size(); i += 2)
            resolveStatic(m_StaticPairs[i], m_StaticPairs[i + 1]);
    };
    for (int it = 0; it < m_SolverIterations; ++it)
    {
        if (pairCount)
            SolvePairs(equalMasses, sx, sy, sz, sr, m_Sw.data(), pairs, pairCount);
        solveStatics();
    }
    // In a jam: spheres shoved far look for their new neighbours, and the passes run again over
    // the old pairs and the new (see GatherShovedPairs; a pair found twice is pushed twice, which
    // changes nothing once it is apart).
    constexpr int kShovedRounds = 2, kShovedPasses = 2;
    if (pairCount)
    {
        m_ShovedPairs.clear();
        for (int round = 0; round < kShovedRounds && GatherShovedPairs(round == 0); ++round)
            for (int pass = 0; pass < kShovedPasses; ++pass)
            {
                SolvePairs(equalMasses, sx, sy, sz, sr, m_Sw.data(), pairs, pairCount);
                SolvePairs(equalMasses, sx, sy, sz, sr, m_Sw.data(), m_ShovedPairs.data(), static_cast<int>(m_ShovedPairs.size()));
                solveStatics();
            }
    }

    if (!spherePairs)
    {
        // What the walls did to each body: its warm start for the next step and the grid's slack.
        float slack = 0.0f;
        for (std::size_t i = 0; i < m_StaticPairs.size(); i += 2)
        {
            const int b = m_StaticPairs[i];
            if (B.flags[b] & kBodyTouched)
                continue;
            B.flags[b] |= kBodyTouched | kBodyHeld;
            B.hx[b] = B.cx[b] - B.hx[b];
            B.hy[b] = B.cy[b] - B.hy[b];
            B.hz[b] = B.cz[b] - B.hz[b];
            slack = std::max(slack, std::max(std::fabs(B.hx[b]), std::fabs(B.hz[b])));
            const uint16_t f = B.flags[b];
            B.cx[b] = (f & kBodyFreezeX) ? B.cx[b] - B.hx[b] : B.cx[b];
            B.cy[b] = (f & kBodyFreezeY) ? B.cy[b] - B.hy[b] : B.cy[b];
            B.cz[b] = (f & kBodyFreezeZ) ? B.cz[b] - B.hz[b] : B.cz[b];
        }
        for (std::size_t i = 0; i < m_StaticPairs.size(); i += 2)
            B.flags[m_StaticPairs[i]] &= static_cast<uint16_t>(~kBodyTouched);
        m_Dyn.slack = slack;
        return;
    }

    // Spheres shoved further than the margin the static candidates were gathered with look again,
    // so a crowd never presses one of its members into a wall it was not yet touching.
    const bool anyStatic = m_Static.nx > 0 || !m_Static.oversize.empty();
    if (anyStatic)
        for (int k = 0; k < count; ++k)
        {
            if (m_Sw[k] <= 0.0f)
                continue;
            const int b = entries[k];
            const float margin = sr[k] * 0.2f;
            if (std::fabs(sx[k] - B.cx[b]) <= margin && std::fabs(sy[k] - B.cy[b]) <= margin &&
                std::fabs(sz[k] - B.cz[b]) <= margin)
                continue;
            const float r = sr[k];
            const Vector3 lo{sx[k] - r, sy[k] - r, sz[k] - r}, hi{sx[k] + r, sy[k] + r, sz[k] + r};
            const int layer = m_SLayer[k];
            NextStamp();
            auto test = [&](int c) {
                if (FirstStaticMeeting(b, layer, c))
                    resolveStatic(k, c);
            };
            ForStaticCells(lo, hi, test);
            for (int c : m_Static.oversize)
                test(c);
        }

    // Back to the bodies; remember how far anything strayed from its grid cell.
    float slack = 0.0f;
    for (int k = 0; k < count; ++k)
    {
        if (m_Sw[k] <= 0.0f)
            continue;
        const int b = entries[k];
        B.hx[b] = sx[k] - B.cx[b];
        B.hy[b] = sy[k] - B.cy[b];
        B.hz[b] = sz[k] - B.cz[b];
        slack = std::max(slack, std::max(std::fabs(B.hx[b]), std::fabs(B.hz[b])));
        if (B.hx[b] != 0.0f || B.hy[b] != 0.0f || B.hz[b] != 0.0f)
            B.flags[b] |= kBodyHeld;
        const uint16_t f = B.flags[b];
        B.cx[b] = (f & kBodyFreezeX) ? B.cx[b] : sx[k];
        B.cy[b] = (f & kBodyFreezeY) ? B.cy[b] : sy[k];
        B.cz[b] = (f & kBodyFreezeZ) ? B.cz[b] : sz[k];
    }
    m_Dyn.slack = slack;
}
// Why deep pairs survived in a jam. The pairs are gathered once, before the passes, from the
// spheres within 1.2 times their touching distance: a margin of a fifth of a radius a sphere for
// the pushes of this step. In a jam the deepest pair is usually a sphere held on every side
// against one that is free on its far side (a unit at the edge of a hole in the crowd): the held
// one cannot give, so the passes shove the free one out by the whole depth, most of a diameter,
// far past the margin and into spheres it had no pair with. The step ended with that new overlap
// as deep as the one it cleared; the next step cleared it by shoving again, and the overlap hopped
// from neighbour to neighbour instead of clearing (more passes over the deep pairs shoved harder
// and made it worse). So a sphere shoved further than half its radius since it gathered its pairs
// gathers them again where it is now, and the passes run again over the old pairs and the new
// (SolveContacts), a couple of rounds. Shoves within half a radius are left alone: two spheres
// would have to be shoved straight at each other by that much to overlap by 0.6 of a radius
// without a pair, and looking again for every sphere past the gathering margin (a third of a jam)
// costs more than the rest of the step. A crowd that is not jammed shoves nobody that far, and
// this costs it one look over the positions.
// Adds the pairs of this round's shoved spheres to m_ShovedPairs; false when nobody is shoved.
bool PhysicsWorld::GatherShovedPairs(bool firstRound)
{
    constexpr float kShoved = 0.5f; // of a radius, since the sphere last gathered its pairs
    const DynamicGrid& g = m_Dyn;
    const PhysicsBodies& B = m_Bodies;
    const int count = static_cast<int>(g.entries.size());
    const int32_t* entries = g.entries.data();
    const int32_t* start = g.start.data();
    float* sx = m_Sx.data();
    float* sy = m_Sy.data();
    float* sz = m_Sz.data();
    const float* sr = m_Sr.data();
    const float* sw = m_Sw.data();
    const uint8_t* sl = m_SLayer.data();
    // Who is shoved too far since it last gathered its pairs, and how far any sphere is from
    // the place the grid holds it (the search below reaches that much further).
    m_ShovedList.clear();
    float farthest = 0.0f;
    for (int k = 0; k < count; ++k)
    {
        if (sw[k] <= 0.0f)
            continue;
        const int b = entries[k];
        const float ax = sx[k] - B.cx[b], az = sz[k] - B.cz[b];
        farthest = std::max(farthest, std::max(std::fabs(ax), std::fabs(az)));
        const bool again = !firstRound && m_Shoved[static_cast<std::size_t>(k)];
        const float dx = again ? sx[k] - m_Gx[static_cast<std::size_t>(k)] : ax;
        const float dy = sy[k] - (again ? m_Gy[static_cast<std::size_t>(k)] : B.cy[b]);
        const float dz = again ? sz[k] - m_Gz[static_cast<std::size_t>(k)] : az;
        const float limit = sr[k] * kShoved;
        if (dx * dx + dy * dy + dz * dz > limit * limit)
            m_ShovedList.push_back(k);
    }
    if (m_ShovedList.empty())
        return false;
    if (firstRound)
    {
        m_Shoved.assign(static_cast<std::size_t>(count), 0);
        m_Gx.resize(static_cast<std::size_t>(count));
        m_Gy.resize(static_cast<std::size_t>(count));
        m_Gz.resize(static_cast<std::size_t>(count));
    }
    for (int k : m_ShovedList)
        m_Shoved[static_cast<std::size_t>(k)] = 2; // this round
    // Their pairs where they are now. A pair of two shoved spheres is found from the first.
    for (int k : m_ShovedList)
    {
        const float reach = (sr[k] + g.maxRadius) * 1.2f + farthest;
        const int ix0 = std::max(0, FloorToInt((sx[k] - reach - g.minX) * g.inv));
        const int ix1 = std::min(g.nx - 1, FloorToInt((sx[k] + reach - g.minX) * g.inv));
        const int iz0 = std::max(0, FloorToInt((sz[k] - reach - g.minZ) * g.inv));
        const int iz1 = std::min(g.nz - 1, FloorToInt((sz[k] + reach - g.minZ) * g.inv));
        for (int iz = iz0; iz <= iz1; ++iz)
        {
            const int row = iz * g.nx;
            const int e1 = start[row + ix1 + 1];
            for (int c = start[row + ix0]; c < e1; ++c)
            {
                if (c == k || (c < k && m_Shoved[static_cast<std::size_t>(c)] == 2) || sw[k] + sw[c] <= 0.0f)
                    continue;
                const float dx = sx[c] - sx[k], dy = sy[c] - sy[k], dz = sz[c] - sz[k];
                const float near = (sr[k] + sr[c]) * 1.2f;
                if (dx * dx + dy * dy + dz * dz >= near * near || !LayersCollide(sl[k], sl[c]))
                    continue;
                m_ShovedPairs.push_back(k);
                m_ShovedPairs.push_back(c);
            }
        }
        m_Gx[static_cast<std::size_t>(k)] = sx[k];
        m_Gy[static_cast<std::size_t>(k)] = sy[k];
        m_Gz[static_cast<std::size_t>(k)] = sz[k];
    }
    for (int k : m_ShovedList)
        m_Shoved[static_cast<std::size_t>(k)] = 1;
    return true;
}
} // namespace engine
