#pragma once
// Spline: a path in a scene, a Catmull–Rom curve (CatmullRomSpline.h) through points given in the
// object's local space — the list `m_Points`, or, when that list is empty, the local positions of
// the object's children in sibling order. Queries answer in world space, so a path moves, turns
// and scales with its object (the length assumes a uniform scale).
//
// Content: {"type": "Spline", "m_Points": [[0,0,0], [4,0,2], [8,0,0]], "m_Closed": false}. A path
// with fewer points than it needs (2 open, 3 closed), or of no length, is refused at load.
//
// The curve is built on Awake (reading the children then) and again on Rebuild(); queries never
// allocate.

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/spline/CatmullRomSpline.h"

#include <vector>

namespace engine
{
class Spline : public Component
{
    VARNOCK_FIELDS(Spline);

public:
    bool ReceivesFrameCalls() const override { return false; }
    void Awake() override { Rebuild(); }

    // Reads the points again (the list, or the children where the list is empty).
    void Rebuild();

    // At the fraction `t` of the length (0 the first point, 1 the last; wrapped when closed).
    Vector3 EvaluatePosition(float t) const;
    // The unit world direction of travel at `t`.
    Vector3 EvaluateTangent(float t) const;
    // World units.
    float GetLength() const;
    bool IsClosed() const { return m_Closed; }
    // The curve in local space.
    const CatmullRomSpline& Curve() const;

    std::vector<Vector3> m_Points;
    bool m_Closed = false;

private:
    // The points the curve goes through: the list or the children.
    void CollectPoints(std::vector<Vector3>& out) const;
    int PointCount() const;

    mutable CatmullRomSpline m_Curve;
    mutable bool m_Built = false;
};
} // namespace engine
