// Splines: through their points, closed without a kink, constant speed by arc length, and paths
// with too few points refused at load.
#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/math/Rotation.h"
#include "engine/spline/Splines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace
{
// The gaps between points are uneven, from about 4.1 to 7.4 units. That makes the speed along the
// raw curve parameter vary, which the arc length test depends on.
const std::vector<Vector3> kZigzag = {{0, 0, 0}, {4, 0, 1}, {5, 0, 6}, {12, 0, 7}, {13, 2, 0}};

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
} // namespace

TEST(SplineTest, PassesThroughEveryPointOpenOrClosed)
{
    for (bool closed : {false, true})
    {
        SCOPED_TRACE(closed);
        CatmullRomSpline s(kZigzag, closed);
        ASSERT_TRUE(s.IsValid());
        const int segments = s.SegmentCount();
        // Closing adds a segment from the last point back to the first, so five points give 5
        // segments instead of 4.
        EXPECT_EQ(segments, closed ? 5 : 4);
        // Each segment takes an equal share of the curve parameter, so point k lies at k /
        // segments. The loop stops short of the last point of an open spline; the PointAt(1) check
        // below covers it.
        for (int k = 0; k < segments; ++k)
            EXPECT_LT(Distance(s.PointAtCurve(static_cast<float>(k) / segments), kZigzag[static_cast<std::size_t>(k)]), 1e-5f);
        EXPECT_LT(Distance(s.PointAt(0.0f), kZigzag.front()), 1e-5f);
        EXPECT_LT(Distance(s.PointAt(1.0f), closed ? kZigzag.front() : kZigzag.back()), 1e-4f);
    }
}

TEST(SplineTest, AClosedLoopJoinsWithoutAKink)
{
    CatmullRomSpline s(kZigzag, true);
    // The end of the last segment is the start of the first: the same place, the same heading.
    EXPECT_LT(Distance(s.PointAtCurve(1.0f), s.PointAtCurve(0.0f)), 1e-5f);
    // Both tangents are normalised so that headings are compared and speeds are not. A dot product
    // of 0.99999 allows about a quarter of a degree.
    EXPECT_GT(glm::dot(glm::normalize(s.TangentAtCurve(1.0f)), glm::normalize(s.TangentAtCurve(0.0f))), 0.99999f);
    // Likewise where two inner segments meet (point 2 of 5, u = 0.4).
    const Vector3 before = glm::normalize(s.TangentAtCurve(0.4f - 1e-6f));
    // The sample before the joint is 1e-6 lower, which is still some 33 float steps near 0.4, so
    // the two tangents really come from different segments.
    const Vector3 after = glm::normalize(s.TangentAtCurve(0.4f));
    EXPECT_GT(glm::dot(before, after), 0.99999f);
    // Parameters wrap round.
    EXPECT_LT(Distance(s.PointAt(1.25f), s.PointAt(0.25f)), 1e-4f);
}

TEST(SplineTest, EqualStepsOfTheParameterAreEqualDistances)
{
    for (bool closed : {false, true})
    {
        SCOPED_TRACE(closed);
        CatmullRomSpline s(kZigzag, closed);
        // The speed along t, measured over small steps, is the length everywhere.
        const int steps = 1000;
        // The samples straddle t by half a step. With i from 1 to 999 they run from 0.0005 to
        // 0.9995, which keeps them clear of both ends, where a parameter outside 0..1 would spoil
        // the measured speed.
        const float h = 1e-3f;
        float worst = 0.0f;
        float rawWorst = 0.0f;
        for (int i = 1; i < steps; ++i)
        {
            const float t = static_cast<float>(i) / steps;
            const float speed = Distance(s.PointAt(t - h * 0.5f), s.PointAt(t + h * 0.5f)) / h;
            // The parameter covers the whole path from 0 to 1, so a constant speed must equal the
            // length. The error is kept relative to it.
            worst = std::max(worst, std::abs(speed - s.Length()) / s.Length());
            const float rawSpeed = Distance(s.PointAtCurve(t - h * 0.5f), s.PointAtCurve(t + h * 0.5f)) / h;
            rawWorst = std::max(rawWorst, std::abs(rawSpeed - s.Length()) / s.Length());
        }
        // Within 1%, where the curve's own parameter is off by far more on this path.
        EXPECT_LT(worst, 0.01f);
        // Guards the test itself: if the raw parameter were nearly even on this path, the 1% check
        // above would prove nothing.
        EXPECT_GT(rawWorst, 0.2f);
        // Chords cut corners, so their sum can fall a little short of the true length; a thousand
        // of them should stay within 0.1%.
        float walked = 0.0f;
        for (int i = 0; i < steps; ++i)
            walked += Distance(s.PointAt(static_cast<float>(i) / steps), s.PointAt(static_cast<float>(i + 1) / steps));
        EXPECT_NEAR(walked, s.Length(), s.Length() * 1e-3f);
    }
}

TEST(SplineTest, TangentFollowsTheDirectionOfTravel)
{
    // Two points make a straight line of length 10, so t = 0.3 is x = 3. The tangent is compared
    // without normalising, so it must already have unit length.
    CatmullRomSpline s({{0, 0, 0}, {10, 0, 0}}, false);
    EXPECT_NEAR(s.Length(), 10.0f, 1e-4f);
    EXPECT_LT(Distance(s.PointAt(0.3f), {3, 0, 0}), 1e-4f);
    EXPECT_LT(Distance(s.TangentAt(0.5f), {1, 0, 0}), 1e-5f);
}

TEST(SplineTest, TheComponentAnswersInWorldSpaceFromItsListOrItsChildren)
{
    Scene scene("Spline");
    GameObject* listed = scene.CreateGameObject("listed");
    Spline* a = listed->AddComponent<Spline>();
    a->m_Points = {{0, 0, 0}, {0, 0, 10}};
    // The points are assigned after the component was added, so the spline has to be rebuilt by
    // hand before it is queried.
    a->Rebuild();
    // The transform changes after Rebuild, and the answers must still follow it. The local
    // midpoint (0, 0, 5) is scaled to 10, turned from +Z to +X and moved by 5, giving x = 15; the
    // length doubles from 10 to 20.
    listed->transform()->SetPositionAndRotation({5, 0, 0}, Euler(0, 90, 0));
    listed->transform()->SetLocalScale(Vector3(2.0f));
    EXPECT_LT(Distance(a->EvaluatePosition(0.5f), {15, 0, 0}), 1e-4f);
    EXPECT_LT(Distance(a->EvaluateTangent(0.5f), {1, 0, 0}), 1e-5f);
    EXPECT_NEAR(a->GetLength(), 20.0f, 1e-3f);

    // The children must be in place before the Spline is added, because they are read at that
    // moment. The parent stays at the origin, so local and world points agree.
    GameObject* parent = scene.CreateGameObject("children");
    for (const Vector3& p : kZigzag)
    {
        GameObject* point = scene.CreateGameObject("point");
        point->transform()->SetParent(parent->transform(), false);
        point->transform()->SetLocalPosition(p);
    }
    Spline* b = parent->AddComponent<Spline>(); // Awake reads the children
    EXPECT_NEAR(b->GetLength(), CatmullRomSpline(kZigzag, false).Length(), 1e-4f);
    EXPECT_LT(Distance(b->EvaluatePosition(1.0f), kZigzag.back()), 1e-4f);
}

// One refused prefab: two JSON fragments that are spliced into the root object, and a piece of the
// message expected for them.
struct BadPath
{
    const char* components;
    const char* children;
    const char* problem;
};

TEST(SplineTest, APathWithTooFewPointsIsRefusedAtLoad)
{
    // The third case has no m_Points, so its single child counts as the one point. The last has
    // enough points for an open path, but they coincide and leave no length to travel.
    const BadPath cases[] = {
        {R"({"type": "Spline", "m_Points": [[0, 0, 0]]})", "[]", "an open spline of 1 point"},
        {R"({"type": "Spline", "m_Points": [[0, 0, 0], [1, 0, 0]], "m_Closed": true})", "[]",
         "a closed spline of 2 points"},
        {R"({"type": "Spline"})", R"([{"name": "only"}])", "an open spline of 1 point (no m_Points"},
        {R"({"type": "Spline", "m_Points": [[1, 0, 2], [1, 0, 2]]})", "[]", "a path of zero length"},
    };
    for (const BadPath& c : cases)
    {
        SCOPED_TRACE(c.problem);
        const std::string text = std::string(R"({"root": {"name": "Path", "components": [)") + c.components +
                                 R"(], "children": )" + c.children + "}}";
        AssetDatabase db;
        const ContentFaults faults = db.LoadFiles({{"prefabs/Path.json", text}});
        // Stops here on a wrong count, since the checks below read faults[0].
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults[0].ToString());
        EXPECT_EQ(faults[0].file, "prefabs/Path.json");
        // The pointer names m_Points even in the case where the JSON has no such key.
        EXPECT_EQ(faults[0].pointer, "/root/components/0/m_Points");
        EXPECT_NE(faults[0].problem.find(c.problem), std::string::npos) << faults[0].ToString();
    }
    // The counterpart: two distinct points are enough for an open path, so the refusals above are
    // not simply refusing everything.
    AssetDatabase good;
    EXPECT_TRUE(good.LoadFiles({{"prefabs/Path.json",
                                 R"({"root": {"components": [{"type": "Spline", "m_Points": [[0,0,0],[1,0,0]]}]}})"}})
                    .empty());
}
