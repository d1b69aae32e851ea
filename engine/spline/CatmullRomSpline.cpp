/*
 * Turns a list of points into a smooth curve that can be queried by distance or by its raw
 * parameter. Build stores the points and walks the curve in small steps, summing the chords into a
 * table of running lengths. A query by distance goes through Locate, which searches that table for
 * a segment and a local parameter; the raw-parameter queries compute that pair directly. Both then
 * evaluate the same cubic, whose end tangents are worked out afresh on every call from four
 * neighbouring points.
 */
#include "engine/spline/CatmullRomSpline.h"

#include <algorithm>
#include <cmath>

namespace engine
{
void CatmullRomSpline::Build(std::vector<Vector3> points, bool closed)
{
    m_Points = std::move(points);
    m_Closed = closed;
    // Set before the sampling below, because SegmentCount answers 0 while this is false. The table
    // and length are also cleared before the early return, so a failed rebuild keeps nothing of
    // the previous curve.
    m_Valid = static_cast<int>(m_Points.size()) >= MinimumPoints(closed);
    m_Distances.clear();
    m_Length = 0.0f;
    if (!m_Valid)
        return;
    const int segments = SegmentCount();
    // One entry per sample plus the leading 0: three open points give 2 segments and 513 entries,
    // and entry s * 256 + i is the length at step i of segment s.
    m_Distances.reserve(static_cast<std::size_t>(segments * kSamplesPerSegment + 1));
    m_Distances.push_back(0.0f);
    float length = 0.0f;
    Vector3 last = m_Points[0];
    for (int s = 0; s < segments; ++s)
        for (int i = 1; i <= kSamplesPerSegment; ++i)
        {
            const Vector3 p = SegmentPoint(s, static_cast<float>(i) / kSamplesPerSegment);
            length += glm::length(p - last);
            last = p;
            m_Distances.push_back(length);
        }
    m_Length = length;
}

int CatmullRomSpline::SegmentCount() const
{
    if (!m_Valid)
        return 0;
    const int n = static_cast<int>(m_Points.size());
    return m_Closed ? n : n - 1;
}

void CatmullRomSpline::Controls(int segment, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const
{
    const int n = static_cast<int>(m_Points.size());
    auto at = [&](int i) -> Vector3 {
        // The second modulo is needed because % keeps the sign in C++: with n = 4, index -1 gives
        // -1, then 3, the last point.
        if (m_Closed)
            return m_Points[static_cast<std::size_t>(((i % n) + n) % n)];
        // Mirrored neighbours beyond the ends.
        if (i < 0)
            return 2.0f * m_Points[0] - m_Points[1];
        // With two points this and the case above put all four controls on one line, so the curve
        // is straight.
        if (i >= n)
            return 2.0f * m_Points[static_cast<std::size_t>(n - 1)] - m_Points[static_cast<std::size_t>(n - 2)];
        return m_Points[static_cast<std::size_t>(i)];
    };
    p0 = at(segment - 1);
    p1 = at(segment);
    p2 = at(segment + 1);
    p3 = at(segment + 2);
}

namespace
{
// The ends' tangents of one segment p1 → p2 in Hermite form (per unit of the segment's parameter).
// Knots spaced by the square root of the chord lengths (the centripetal form) keep the curve free
// of cusps and self-crossings however unevenly the points are spaced.
void Tangents(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, Vector3& m1, Vector3& m2)
{
    // The floor keeps the divisions in the tangents finite when neighbouring points coincide.
    auto knot = [](const Vector3& a, const Vector3& b) { return std::max(std::sqrt(glm::length(b - a)), 1e-4f); };
    const float d0 = knot(p0, p1);
    const float d1 = knot(p1, p2);
    const float d2 = knot(p2, p3);
    // The final d1 converts from knot units to the segment's 0..1 parameter. With equal spacing of
    // 1 this reduces to (p2 - p0) / 2.
    m1 = ((p1 - p0) / d0 - (p2 - p0) / (d0 + d1) + (p2 - p1) / d1) * d1;
    m2 = ((p2 - p1) / d1 - (p3 - p1) / (d1 + d2) + (p3 - p2) / d2) * d1;
}
} // namespace

Vector3 CatmullRomSpline::SegmentPoint(int segment, float u) const
{
    Vector3 p0, p1, p2, p3, m1, m2;
    Controls(segment, p0, p1, p2, p3);
    Tangents(p0, p1, p2, p3, m1, m2);
    const float u2 = u * u;
    const float u3 = u2 * u;
    // At u = 0 only the p1 weight is 1 and the rest vanish; at u = 1 only p2's is, so adjoining
    // segments meet exactly at the points.
    return (2.0f * u3 - 3.0f * u2 + 1.0f) * p1 + (u3 - 2.0f * u2 + u) * m1 + (-2.0f * u3 + 3.0f * u2) * p2 +
           (u3 - u2) * m2;
}

Vector3 CatmullRomSpline::SegmentDerivative(int segment, float u) const
{
    Vector3 p0, p1, p2, p3, m1, m2;
    Controls(segment, p0, p1, p2, p3);
    Tangents(p0, p1, p2, p3, m1, m2);
    const float u2 = u * u;
    return (6.0f * u2 - 6.0f * u) * p1 + (3.0f * u2 - 4.0f * u + 1.0f) * m1 + (-6.0f * u2 + 6.0f * u) * p2 +
           (3.0f * u2 - 2.0f * u) * m2;
}

void CatmullRomSpline::Locate(float t, int& segment, float& local) const
{
    // 1.25 becomes 0.25 and -0.25 becomes 0.75; exactly 1 becomes 0, the same place on a closed
    // curve.
    if (m_Closed)
        t -= std::floor(t);
    t = std::clamp(t, 0.0f, 1.0f);
    const float target = t * m_Length;
    // The sample interval holding the distance, then linear inside it.
    auto it = std::upper_bound(m_Distances.begin(), m_Distances.end(), target);
    int i = static_cast<int>(it - m_Distances.begin()) - 1;
    const int last = static_cast<int>(m_Distances.size()) - 2;
    // At the full length the search runs off the end and i would be the final entry, which starts
    // no interval. Clamped back, f comes out as 1 and the result is the last segment at local 1.
    i = std::clamp(i, 0, last);
    const float d0 = m_Distances[static_cast<std::size_t>(i)];
    const float d1 = m_Distances[static_cast<std::size_t>(i + 1)];
    // Coincident points give intervals of zero length, which would otherwise divide by zero.
    const float f = d1 > d0 ? std::clamp((target - d0) / (d1 - d0), 0.0f, 1.0f) : 0.0f;
    segment = i / kSamplesPerSegment;
    local = (static_cast<float>(i % kSamplesPerSegment) + f) / kSamplesPerSegment;
}

Vector3 CatmullRomSpline::PointAt(float t) const
{
    if (!m_Valid)
        return m_Points.empty() ? Vector3(0.0f) : m_Points[0];
    int segment = 0;
    float local = 0.0f;
    Locate(t, segment, local);
    return SegmentPoint(segment, local);
}

Vector3 CatmullRomSpline::TangentAt(float t) const
{
    if (!m_Valid)
        return Vectors::forward;
    int segment = 0;
    float local = 0.0f;
    Locate(t, segment, local);
    const Vector3 d = SegmentDerivative(segment, local);
    const float l = glm::length(d);
    return l > 1e-7f ? d / l : Vectors::forward;
}

Vector3 CatmullRomSpline::PointAtCurve(float u) const
{
    if (!m_Valid)
        return m_Points.empty() ? Vector3(0.0f) : m_Points[0];
    const int segments = SegmentCount();
    const float x = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(segments);
    // u = 1 gives x = segments, one past the last segment, so the cap yields the last one at local
    // 1. With 3 segments, u = 0.5 gives segment 1 at 0.5.
    const int s = std::min(static_cast<int>(x), segments - 1);
    return SegmentPoint(s, x - static_cast<float>(s));
}

Vector3 CatmullRomSpline::TangentAtCurve(float u) const
{
    if (!m_Valid)
        return Vector3(0.0f);
    const int segments = SegmentCount();
    const float x = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(segments);
    const int s = std::min(static_cast<int>(x), segments - 1);
    // Chain rule: the local parameter runs `segments` times as fast as u.
    return SegmentDerivative(s, x - static_cast<float>(s)) * static_cast<float>(segments);
}
} // namespace engine
