// PhysicsWorld against its static colliders along a path: the continuous sweep of a body's move,
// and the containment pass that keeps a centre outside every static collider it started outside.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsWorldInternal.h"

#include <algorithm>
#include <cmath>

namespace engine
{
using namespace physics_detail;

void PhysicsWorld::SweepContinuous(int b, float x0, float y0, float z0)
{
    PhysicsBodies& B = m_Bodies;
    const Vector3 p0{x0, y0, z0}, p1{B.cx[b], B.cy[b], B.cz[b]};
    const float r = B.radius[b];
    const Vector3 d = p1 - p0;
    const float len = std::sqrt(glm::dot(d, d));
    if (len <= r * 0.25f || (m_Static.nx == 0 && m_Static.oversize.empty() && m_StaticExtras.empty()))
        return; // a move this short cannot pass through anything the contacts would miss
    const Vector3 lo = glm::min(p0, p1) - Vector3(r), hi = glm::max(p0, p1) + Vector3(r);
    const int layer = B.layer[b];
    float best = 2.0f;
    auto test = [&](int c) {
        if (!FirstStaticMeeting(b, layer, c))
            return;
        const Vector3& clo = m_Colliders.lo[c];
        const Vector3& chi = m_Colliders.hi[c];
        if (clo.x > hi.x || chi.x < lo.x || clo.y > hi.y || chi.y < lo.y || clo.z > hi.z || chi.z < lo.z)
            return;
        float t = 2.0f;
        bool hit;
        if (m_Colliders.shape[c] == ColliderShape::Sphere)
            hit = SegmentEntersSphere(p0, p1, m_Colliders.center[c], m_Colliders.half[c].x + r, t);
        else
        {
            const Obb box{m_Colliders.center[c], m_Colliders.axisX[c], m_Colliders.axisY[c], m_Colliders.axisZ[c],
                          m_Colliders.half[c]};
            hit = SegmentEntersObb(p0, p1, box, r, t);
        }
        if (hit && t < best)
            best = t;
    };
    NextStamp();
    ForStaticCells(lo, hi, test);
    for (int c : m_Static.oversize)
        test(c);
    for (int c : m_StaticExtras)
        test(c);
    if (best <= 1.0f)
    {
        // Stop just short of the surface; the contacts then hold it there.
        const float t = std::max(0.0f, best - 0.01f * r / len);
        B.cx[b] = x0 + d.x * t;
        B.cy[b] = y0 + d.y * t;
        B.cz[b] = z0 + d.z * t;
    }
}

// Why this pass exists. The contacts resolve a sphere against each static box on its own: a box
// backs a sphere out through the face it came in by (judged from where the step started), or
// through its nearest face. That is right for one box and wrong where two boxes overlap, as wall
// segments do at every joint: pressed into the overlap, the sphere is backed out of one box
// sideways, through its end face, which lies inside the neighbour; whichever box is resolved last
// wins, so the step could end with the centre inside a wall, and the next step, starting inside,
// took the nearest face, the far one, and the unit was through. A move longer than a wall is
// thick (60 m/s, or a crowd's shove) ended beyond the wall where no contact saw it at all, and the
// continuous sweep skipped every sphere already touching the wall (its path starts inside the
// grown box), which are exactly the ones a crowd presses. So the guarantee is kept here, once,
// against all static colliders together: a centre that started the step outside every one of
// them never ends it inside or beyond one. The path from the step's start to where the contacts
// left it is cut where it first comes nearer a collider than the sphere's radius (or than it
// started, when it started nearer: then it stays where it started). Only paths that can have met
// a collider are looked at: spheres the contacts found near one, moves longer than a radius, and
// spheres the contacts shoved further than the margin the static candidates were gathered with.
void PhysicsWorld::ContainInStatics()
{
    PhysicsBodies& B = m_Bodies;
    const StaticGrid& sg = m_Static;
    if (sg.nx == 0 && sg.oversize.empty() && m_StaticExtras.empty())
        return;
    const int n = B.Size();
    m_NearStatic.assign(static_cast<std::size_t>(n), 0);
    for (std::size_t i = 0; i < m_StaticPairs.size(); i += 2)
    {
        const int k = m_StaticPairs[i];
        m_NearStatic[static_cast<std::size_t>(m_StaticPairsHoldBodies ? k : m_Dyn.entries[static_cast<std::size_t>(k)])] = 1;
    }
    float slack = m_Dyn.slack;
    for (int b = 0; b < n; ++b)
    {
        const uint16_t f = B.flags[b];
        if ((f & (kBodyAlive | kBodyKinematic | kBodyHasSphere)) != (kBodyAlive | kBodyHasSphere))
            continue;
        const Vector3 p0{m_X0[b], m_Y0[b], m_Z0[b]}, p1{B.cx[b], B.cy[b], B.cz[b]};
        if (p0 == p1 || !(std::isfinite(p1.x) && std::isfinite(p1.y) && std::isfinite(p1.z)))
            continue;
        const float r = B.radius[b];
        if (!m_NearStatic[static_cast<std::size_t>(b)])
        {
            // Where the integration left it (the contacts' shove is held in h), and how far that
            // shove went: a sphere never near a collider, moved less than its radius and shoved
            // within the margin cannot have reached one.
            const float margin = r * 0.2f;
            const Vector3 shove = (f & kBodyHeld) ? Vector3{B.hx[b], B.hy[b], B.hz[b]} : Vector3{0.0f};
            const Vector3 m = p1 - shove - p0;
            if (glm::dot(m, m) < r * r && MaxAbs(shove) <= margin)
                continue;
        }
        const Vector3 lo = glm::min(p0, p1) - Vector3(r), hi = glm::max(p0, p1) + Vector3(r);
        const int layer = B.layer[b];
        float best = 2.0f;
        bool stamped = false;
        auto test = [&](int c) {
            if (!stamped)
            {
                NextStamp();
                stamped = true;
            }
            if (m_Stamp[static_cast<std::size_t>(c)] == m_StampValue)
                return;
            m_Stamp[static_cast<std::size_t>(c)] = m_StampValue;
            const uint8_t cf = m_Colliders.flags[c];
            if (!(cf & kColAlive) || (cf & kColTrigger) || m_Colliders.body[c] >= 0 ||
                !LayersCollide(layer, m_Colliders.layer[c]))
                return;
            const Vector3& clo = m_Colliders.lo[c];
            const Vector3& chi = m_Colliders.hi[c];
            if (clo.x > hi.x || chi.x < lo.x || clo.y > hi.y || chi.y < lo.y || clo.z > hi.z || chi.z < lo.z)
                return;
            float t = 2.0f;
            if (m_Colliders.shape[c] == ColliderShape::Sphere)
            {
                const Vector3& cc = m_Colliders.center[c];
                const float cr = m_Colliders.half[c].x;
                const float start = glm::length(p0 - cc) - cr; // > 0: the centre started outside
                float tIn;
                if (start <= 0.0f || !(SegmentEntersSphere(p0, p1, cc, cr, tIn) || glm::length(p1 - cc) < cr))
                    return;
                const float g = std::min(r, start);
                if (!SegmentEntersSphere(p0, p1, cc, cr + g, t))
                    t = 0.0f;
            }
            else
            {
                const Obb box{m_Colliders.center[c], m_Colliders.axisX[c], m_Colliders.axisY[c], m_Colliders.axisZ[c],
                              m_Colliders.half[c]};
                const Vector3 o = glm::abs(ToLocal(box, p0)) - box.h;
                const float start = std::max(o.x, std::max(o.y, o.z)); // > 0: the centre started outside
                float tIn;
                if (start <= 0.0f || !SegmentEntersObb(p0, p1, box, 0.0f, tIn))
                    return;
                const float g = std::min(r, start);
                if (!SegmentEntersObb(p0, p1, box, g, t))
                    t = 0.0f;
            }
            best = std::min(best, t);
        };
        ForStaticCells(lo, hi, test);
        for (int c : sg.oversize)
            test(c);
        for (int c : m_StaticExtras)
            test(c);
        if (best > 1.0f)
            continue;
        const Vector3 q = p0 + (p1 - p0) * best;
        // Held back by as much, for the next step's warm start.
        B.hx[b] += q.x - p1.x;
        B.hy[b] += q.y - p1.y;
        B.hz[b] += q.z - p1.z;
        B.flags[b] |= kBodyHeld;
        slack = std::max(slack, std::max(std::fabs(B.hx[b]), std::fabs(B.hz[b])));
        B.cx[b] = q.x;
        B.cy[b] = q.y;
        B.cz[b] = q.z;
    }
    m_Dyn.slack = slack;
}
} // namespace engine
