#pragma once
// Geometry shared by the world's contacts, sweeps and queries. Internal to the physics module.

#include "engine/math/Types.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail
{
// An oriented box: centre, unit axes, half extents along them.
struct Obb
{
    Vector3 c;
    Vector3 ax, ay, az;
    Vector3 h;
};

inline Vector3 ToLocal(const Obb& b, const Vector3& p)
{
    Vector3 d = p - b.c;
    return {glm::dot(d, b.ax), glm::dot(d, b.ay), glm::dot(d, b.az)};
}

inline float SqrDistancePointObb(const Obb& b, const Vector3& p)
{
    Vector3 l = ToLocal(b, p);
    Vector3 q = glm::clamp(l, -b.h, b.h);
    Vector3 d = l - q;
    return glm::dot(d, d);
}

inline bool SphereOverlapsObb(const Vector3& c, float r, const Obb& b) { return SqrDistancePointObb(b, c) <= r * r; }

// The shortest move that takes a sphere out of a box; false when they do not overlap (touching
// counts as apart). A centre inside the box leaves through the nearest face.
inline bool SphereObbPush(const Vector3& c, float r, const Obb& b, Vector3& push, const Vector3* from = nullptr)
{
    Vector3 l = ToLocal(b, c);
    Vector3 q = glm::clamp(l, -b.h, b.h);
    Vector3 d = l - q;
    float d2 = glm::dot(d, d);
    if (d2 > 0.0f)
    {
        if (d2 >= r * r)
            return false;
        if (from)
        {
            // Centre outside the box but on the far side from where it started: the sphere was
            // pushed through; take it back to the near side.
            Vector3 o = ToLocal(b, *from);
            Vector3 out = glm::abs(o) - b.h;
            for (int i = 0; i < 3; ++i)
                if (out[i] > 0.0f && o[i] * l[i] < 0.0f && std::fabs(l[i]) > b.h[i])
                {
                    const Vector3 axis = i == 0 ? b.ax : (i == 1 ? b.ay : b.az);
                    push = axis * ((o[i] < 0.0f ? -b.h[i] - r : b.h[i] + r) - l[i]);
                    return true;
                }
        }
        float dist = std::sqrt(d2);
        Vector3 n = d / dist;
        float pen = r - dist;
        push = (b.ax * n.x + b.ay * n.y + b.az * n.z) * pen;
        return true;
    }
    // Inside: back out through the face the centre came in by, when it was outside before the
    // step (so a crowd pressing on a thin wall never squeezes a unit through it); else the face
    // with the least depth.
    if (from)
    {
        Vector3 o = ToLocal(b, *from);
        Vector3 out = glm::abs(o) - b.h;
        if (out.x > 0.0f || out.y > 0.0f || out.z > 0.0f)
        {
            if (out.x >= out.y && out.x >= out.z)
                push = b.ax * ((o.x < 0.0f ? -b.h.x - r : b.h.x + r) - l.x);
            else if (out.y >= out.z)
                push = b.ay * ((o.y < 0.0f ? -b.h.y - r : b.h.y + r) - l.y);
            else
                push = b.az * ((o.z < 0.0f ? -b.h.z - r : b.h.z + r) - l.z);
            return true;
        }
    }
    float dx = b.h.x - std::fabs(l.x), dy = b.h.y - std::fabs(l.y), dz = b.h.z - std::fabs(l.z);
    if (dx <= dy && dx <= dz)
        push = b.ax * ((l.x < 0.0f ? -1.0f : 1.0f) * (dx + r));
    else if (dy <= dz)
        push = b.ay * ((l.y < 0.0f ? -1.0f : 1.0f) * (dy + r));
    else
        push = b.az * ((l.z < 0.0f ? -1.0f : 1.0f) * (dz + r));
    return true;
}

// Separating-axis test of two oriented boxes (touching counts as overlapping).
inline bool ObbOverlapsObb(const Obb& a, const Obb& b)
{
    const Vector3 A[3] = {a.ax, a.ay, a.az};
    const Vector3 B[3] = {b.ax, b.ay, b.az};
    const float ha[3] = {a.h.x, a.h.y, a.h.z};
    const float hb[3] = {b.h.x, b.h.y, b.h.z};
    float R[3][3], AbsR[3][3];
    const float eps = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            R[i][j] = glm::dot(A[i], B[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + eps;
        }
    Vector3 dw = b.c - a.c;
    float t[3] = {glm::dot(dw, A[0]), glm::dot(dw, A[1]), glm::dot(dw, A[2])};
    for (int i = 0; i < 3; ++i)
    {
        float rb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ha[i] + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j)
    {
        float ra = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j];
        float s = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::fabs(s) > ra + hb[j])
            return false;
    }
    for (int i = 0; i < 3; ++i)
    {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j)
        {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
            float rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
            float s = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(s) > ra + rb)
                return false;
        }
    }
    return true;
}

// First time in [0, 1] at which the segment p0 -> p1 enters the box grown by `r` on every side;
// false when it does not enter, or starts inside.
inline bool SegmentEntersObb(const Vector3& p0, const Vector3& p1, const Obb& b, float r, float& tHit)
{
    Vector3 o = ToLocal(b, p0);
    Vector3 e = ToLocal(b, p1) - o;
    Vector3 h = b.h + Vector3(r);
    float tMin = 0.0f, tMax = 1.0f;
    bool inside = true;
    for (int i = 0; i < 3; ++i)
    {
        if (o[i] < -h[i] || o[i] > h[i])
            inside = false;
        if (std::fabs(e[i]) < 1e-12f)
        {
            if (o[i] < -h[i] || o[i] > h[i])
                return false;
            continue;
        }
        float inv = 1.0f / e[i];
        float t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
        if (t1 > t2)
            std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax)
            return false;
    }
    if (inside)
        return false;
    tHit = tMin;
    return true;
}

// First time in [0, 1] at which the segment p0 -> p1 comes within `r` of `c`; false when it does
// not, or starts within.
inline bool SegmentEntersSphere(const Vector3& p0, const Vector3& p1, const Vector3& c, float r, float& tHit)
{
    Vector3 m = p0 - c;
    Vector3 d = p1 - p0;
    float cc = glm::dot(m, m) - r * r;
    if (cc <= 0.0f)
        return false;
    float a = glm::dot(d, d);
    if (a < 1e-12f)
        return false;
    float bq = glm::dot(m, d);
    if (bq >= 0.0f)
        return false;
    float disc = bq * bq - a * cc;
    if (disc < 0.0f)
        return false;
    float t = (-bq - std::sqrt(disc)) / a;
    if (t < 0.0f || t > 1.0f)
        return false;
    tHit = t;
    return true;
}

inline float MaxAbs(const Vector3& v) { return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z))); }
} // namespace engine::physics_detail
