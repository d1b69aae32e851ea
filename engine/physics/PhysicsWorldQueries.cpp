// PhysicsWorld's overlap queries: a sphere or an oriented box, into a caller's buffer or vector.
// The walk over the grids is RunQuery (PhysicsWorldInternal.h), shared with the triggers.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsWorldInternal.h"

#include <algorithm>
#include <cmath>

namespace engine
{
using namespace physics_detail;

namespace
{
// Collects hits into a fixed buffer; returning false makes RunQuery stop. With room for two, the
// first hit returns 1 < 2 and the walk goes on, the second returns false and ends it. The write
// comes before the size test, so the buffer must hold at least one slot.
template <class Buffer>
struct BufferSink
{
    Buffer results;
    int count = 0;
    bool operator()(Collider* c, int, uint32_t)
    {
        results[static_cast<std::size_t>(count++)] = c;
        return static_cast<std::size_t>(count) < results.size();
    }
};

// Keeps returning true, so the walk visits every candidate and the vector grows as needed.
struct VectorSink
{
    std::vector<Collider*>* out;
    bool operator()(Collider* c, int, uint32_t)
    {
        out->push_back(c);
        return true;
    }
};
} // namespace

// Must run before RunQuery, which walks the grids and extras lists as it finds them and never
// rebuilds them.
void PhysicsWorld::EnsureQueryReady()
{
    // Every query reads what moved since the last read (usually nothing: a step's own write-back
    // is not listed).
    if (!m_Moved.Changed().empty())
        ReadMoved();
    // RunQuery tests the extras one by one, so 256 are tolerated and the 257th forces a rebuild.
    // With no grid at all, a single extra is enough.
    if (static_cast<int>(m_DynExtras.size()) > kDynamicExtrasLimit || (m_Dyn.nx == 0 && !m_DynExtras.empty()))
        BuildDynamicGrid();
    // A dirty grid can still be queried: RunQuery skips entries that lost kColInGrid and tests the
    // extras itself.
    if (m_Static.dirty && static_cast<int>(m_StaticExtras.size()) > kStaticExtrasLimit)
        BuildStaticGrid();
}

PhysicsWorld::Query PhysicsWorld::SphereQuery(const Vector3& p, float r, uint32_t mask, QueryTriggerInteraction t)
{
    Query q;
    q.box = false;
    q.c = p;
    // A negative radius counts by its size, which also keeps lo below hi.
    q.r = std::fabs(r);
    q.lo = p - Vector3(q.r);
    q.hi = p + Vector3(q.r);
    q.mask = mask;
    // UseGlobal reads the global setting at the time of the call; any value other than these two
    // leaves triggers out.
    q.triggers = t == QueryTriggerInteraction::Collide ||
                 (t == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers());
    return q;
}

PhysicsWorld::Query PhysicsWorld::BoxQuery(const Vector3& c, const Vector3& h, const Quaternion& o, uint32_t mask,
                                           QueryTriggerInteraction t)
{
    Query q;
    q.box = true;
    q.c = c;
    const Quaternion n = glm::normalize(o);
    const Vector3 half = glm::abs(h);
    q.obb = Obb{c, n * Vectors::right, n * Vectors::up, n * Vectors::forward, half};
    // World-aligned half size of the turned box, for picking cells and early rejection. Half sizes
    // (2, 1, 1) turned 45 degrees about Y give about (2.12, 1, 2.12).
    const Vector3 e = glm::abs(q.obb.ax) * half.x + glm::abs(q.obb.ay) * half.y + glm::abs(q.obb.az) * half.z;
    q.lo = c - e;
    q.hi = c + e;
    q.mask = mask;
    q.triggers = t == QueryTriggerInteraction::Collide ||
                 (t == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers());
    return q;
}

int PhysicsWorld::OverlapSphereNonAlloc(const Vector3& p, float r, std::span<Collider*> results, uint32_t mask,
                                        QueryTriggerInteraction t)
{
    // BufferSink writes before it checks for room, so an empty span must not reach it.
    if (results.empty())
        return 0;
    EnsureQueryReady();
    BufferSink<std::span<Collider*>> sink{results};
    RunQuery(SphereQuery(p, r, mask, t), sink);
    // A count equal to the buffer's size may mean that further hits were left out.
    return sink.count;
}

// Slots past the returned count keep what they held before.
int PhysicsWorld::OverlapSphereNonAlloc(const Vector3& p, float r, std::span<Ref<Collider>> results, uint32_t mask,
                                        QueryTriggerInteraction t)
{
    if (results.empty())
        return 0;
    EnsureQueryReady();
    BufferSink<std::span<Ref<Collider>>> sink{results};
    RunQuery(SphereQuery(p, r, mask, t), sink);
    return sink.count;
}

int PhysicsWorld::OverlapBoxNonAlloc(const Vector3& c, const Vector3& h, std::span<Collider*> results,
                                     const Quaternion& o, uint32_t mask, QueryTriggerInteraction t)
{
    if (results.empty())
        return 0;
    EnsureQueryReady();
    BufferSink<std::span<Collider*>> sink{results};
    RunQuery(BoxQuery(c, h, o, mask, t), sink);
    return sink.count;
}

int PhysicsWorld::OverlapBoxNonAlloc(const Vector3& c, const Vector3& h, std::span<Ref<Collider>> results,
                                     const Quaternion& o, uint32_t mask, QueryTriggerInteraction t)
{
    if (results.empty())
        return 0;
    EnsureQueryReady();
    BufferSink<std::span<Ref<Collider>>> sink{results};
    RunQuery(BoxQuery(c, h, o, mask, t), sink);
    return sink.count;
}

void PhysicsWorld::OverlapSphere(const Vector3& p, float r, std::vector<Collider*>& out, uint32_t mask,
                                 QueryTriggerInteraction t)
{
    // Earlier contents are dropped, not appended to; the vector's capacity is kept for reuse.
    out.clear();
    EnsureQueryReady();
    VectorSink sink{&out};
    RunQuery(SphereQuery(p, r, mask, t), sink);
}

void PhysicsWorld::OverlapBox(const Vector3& c, const Vector3& h, std::vector<Collider*>& out, const Quaternion& o,
                              uint32_t mask, QueryTriggerInteraction t)
{
    out.clear();
    EnsureQueryReady();
    VectorSink sink{&out};
    RunQuery(BoxQuery(c, h, o, mask, t), sink);
}
} // namespace engine
