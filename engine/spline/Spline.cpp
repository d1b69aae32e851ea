/*
 * Places a curve in the scene: points come from the component's own list or from its child
 * objects, are built into a local-space curve, and each query's result is then carried into world
 * space by the transform. Load-time validation gathers points by the same route as Rebuild, so it
 * judges the curve that would be built. The built curve is cached, so later changes to points or
 * children show only after another Rebuild.
 */
#include "engine/spline/Spline.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <string>

namespace engine
{
void Spline::DescribeFields(TypeBuilder<Spline>& t)
{
    t.Field("m_Points", &Spline::m_Points);
    t.Field("m_Closed", &Spline::m_Closed);
    t.Validate([](const Spline& s, Validation& v) {
        const int have = s.PointCount();
        const int need = CatmullRomSpline::MinimumPoints(s.m_Closed);
        if (have >= need)
        {
            // Whatever follows a path divides by its length.
            std::vector<Vector3> points;
            s.CollectPoints(points);
            // Written as a negated comparison so that a NaN length is refused too.
            if (!(CatmullRomSpline(std::move(points), s.m_Closed).Length() > 0.0f))
                v.Fault("/m_Points", "a path of zero length (all its points in one place)",
                        "points apart from one another");
            return;
        }
        const std::string from = s.m_Points.empty() ? " (no m_Points, and the points are then its child objects)" : "";
        v.Fault("/m_Points",
                std::string(s.m_Closed ? "a closed" : "an open") + " spline of " + std::to_string(have) +
                    (have == 1 ? " point" : " points") + from,
                std::to_string(need) + " points or more, in m_Points or as child objects");
    });
}
VARNOCK_REGISTER_COMPONENT(Spline, "Spline");

// Must choose its source as CollectPoints does, since validation compares this count with the
// minimum before collecting.
int Spline::PointCount() const
{
    if (!m_Points.empty())
        return static_cast<int>(m_Points.size());
    return gameObject() ? transform()->childCount() : 0;
}

void Spline::CollectPoints(std::vector<Vector3>& out) const
{
    out.clear();
    if (!m_Points.empty())
    {
        out = m_Points;
        return;
    }
    if (!gameObject())
        return;
    const Transform* self = transform();
    for (int i = 0; i < self->childCount(); ++i)
        out.push_back(self->GetChild(i)->localPosition());
}

void Spline::Rebuild()
{
    std::vector<Vector3> points;
    CollectPoints(points);
    m_Curve.Build(std::move(points), m_Closed);
    m_Built = true;
}

const CatmullRomSpline& Spline::Curve() const
{
    // Covers a query that arrives before Awake has built the curve.
    if (!m_Built)
        const_cast<Spline*>(this)->Rebuild();
    return m_Curve;
}

Vector3 Spline::EvaluatePosition(float t) const { return transform()->TransformPoint(Curve().PointAt(t)); }

Vector3 Spline::EvaluateTangent(float t) const
{
    // Scale changes a direction's length, so the unit tangent has to be normalised again after the
    // transform.
    const Vector3 d = transform()->TransformVector(Curve().TangentAt(t));
    const float l = glm::length(d);
    return l > 1e-7f ? d / l : Vectors::forward;
}

// A mirrored object has a negative scale, hence the absolute value: a local length of 10 at x
// scale -2 is 20.
float Spline::GetLength() const { return Curve().Length() * std::abs(transform()->lossyScale().x); }
} // namespace engine
