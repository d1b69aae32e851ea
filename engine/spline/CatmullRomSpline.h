#pragma once
// CatmullRomSpline: a cubic Catmull–Rom curve (the centripetal form: no cusps or loops between
// unevenly spaced points) through a list of points, open or closed,
// with an arc-length table so that a normalised parameter t in 0..1 is a fraction of the length:
// equal steps of t are equal distances along the curve.
//
// The curve passes through every point; the tangent at a point follows the chords to its two
// neighbours, weighted by the square roots of their lengths. An open curve's missing neighbours at the ends are mirrored (the end
// point reflected through its neighbour), so it starts and ends heading towards its neighbours;
// a closed curve wraps round, point n-1 joining point 0 with a continuous tangent.
//
// An open curve needs 2 points, a closed one 3. Build() allocates; the queries do not.

#include "engine/math/Types.h"

#include <vector>

namespace engine
{
class CatmullRomSpline
{
public:
    // Samples per segment of the arc-length table (1 KB a segment). Between samples the parameter
    // is linear in distance; the speed along t then stays within 1% of the length, also through
    // the tight bends centripetal curves make at sharp corners.
    static constexpr int kSamplesPerSegment = 256;

    static int MinimumPoints(bool closed) { return closed ? 3 : 2; }

    CatmullRomSpline() = default;
    CatmullRomSpline(std::vector<Vector3> points, bool closed) { Build(std::move(points), closed); }

    // Replaces the points and rebuilds the table. Too few points make an empty curve (IsValid()
    // false), whose queries answer the first point (or the origin) and a zero length.
    void Build(std::vector<Vector3> points, bool closed);

    bool IsValid() const { return m_Valid; }
    bool IsClosed() const { return m_Closed; }
    const std::vector<Vector3>& Points() const { return m_Points; }
    int SegmentCount() const;
    float Length() const { return m_Length; }

    // At the fraction `t` of the length (clamped to 0..1; wrapped for a closed curve).
    Vector3 PointAt(float t) const;
    // The unit direction of travel at `t`.
    Vector3 TangentAt(float t) const;

    // At the curve's own parameter u in 0..1: segment k spans [k / segments, (k+1) / segments],
    // so u = k / segments is point k exactly. Not uniform in distance.
    Vector3 PointAtCurve(float u) const;
    Vector3 TangentAtCurve(float u) const; // not normalised: the derivative per unit of u

private:
    // The segment and its local parameter for a fraction of the length.
    void Locate(float t, int& segment, float& local) const;
    void Controls(int segment, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const;
    Vector3 SegmentPoint(int segment, float local) const;
    Vector3 SegmentDerivative(int segment, float local) const;

    std::vector<Vector3> m_Points;
    std::vector<float> m_Distances; // arc length at each sample, kSamplesPerSegment per segment, plus the end
    float m_Length = 0.0f;
    bool m_Closed = false;
    bool m_Valid = false;
};
} // namespace engine
