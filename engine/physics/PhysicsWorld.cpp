// PhysicsWorld: the world's registry, its bookkeeping and the order of one step. The step's
// pieces live beside this file, each readable alone:
//   PhysicsWorld.cpp            [registry] one world per scene; [registration] bodies and colliders
//                               turning on and off, slots, compaction; [reading] transforms ->
//                               slots; [step] the order of a step, moves, integration, write-back
//   PhysicsWorldBroadphase.cpp  the dynamic and static grids
//   PhysicsWorldSolver.cpp      contacts: spheres against spheres and against static colliders
//   PhysicsWorldSweep.cpp       continuous sweeps and the containment pass against statics
//   PhysicsWorldQueries.cpp     overlap sphere / box into caller buffers
//   PhysicsWorldTriggers.cpp    trigger overlaps, enter events and their delivery
// Shared helpers: PhysicsWorldInternal.h.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine
{
using namespace physics_detail;

namespace
{
std::vector<PhysicsWorld*>& Worlds()
{
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

template <class V>
void MoveSlot(V& v, int to, int from)
{
    v[static_cast<std::size_t>(to)] = v[static_cast<std::size_t>(from)];
}

// Why jams shook. The warm start once held a body back by the last step's push alone. A unit
// pressed on a neighbour was pushed out in one step, so in the next its move was held back and
// nothing pushed it, so in the one after nothing held it and it walked in again: every pressed
// unit went in and out on alternate steps, its path shook by a few centimetres a step (eight times
// as much as a velocity solver's), and in a large jam the pairs walked in anew each step were the
// deepest. So a body held back keeps most of that hold for the next step, added to the push of the
// step: a unit pressed steadily stays held and still, and the fifth it loses a step lets it lean
// in again gently, so a hold outlives its obstacle by a few steps only. More kept holds jams
// shallower but slows a jammed crowd. In the crowd workload over 8 seeds, at 0.8 the worst pair
// stays within 0.21 m at every size and the jams move at about 0.7 of Box2D's speed; 0.7 moves
// them as fast as Box2D's but lets the worst pair reach 0.24 m at 10,000 units (0.3 of a diameter),
// and 0.9 slows them by a further 10-50 %.
constexpr float kKeptHold = 0.8f;

// The write-back touches one cache line of each body's transform (the local position and what
// setting it updates sit together); it asks for the lines a few bodies ahead so the memory waits
// overlap.
constexpr int kPrefetchAhead = 12;
inline void PrefetchTransform(const Transform* t)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(&t->localPosition(), 1);
#else
    (void)t;
#endif
}
} // namespace

#define VARNOCK_BODY_FIELDS(X)                                                                                  \
    X(owner) X(transform) X(flags) X(cx) X(cy) X(cz) X(ox) X(oy) X(oz) X(vx) X(vy) X(vz) X(hx) X(hy) X(hz)       \
        X(kx) X(ky) X(kz) X(invMass) X(rotation) X(movePosition) X(moveRotation) X(sphere) X(sphereObject)    \
            X(sphereTransform) X(sphereSerial) X(radius) X(layer)
#define VARNOCK_COLLIDER_FIELDS(X)                                                                              \
    X(owner) X(object) X(transform) X(serial) X(body) X(flags) X(layer) X(shape) X(center) X(half)     \
        X(axisX) X(axisY) X(axisZ) X(lo) X(hi)

// ---- [registry] ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : m_Scene(&scene)
{
    if (ForScene(&scene))
        Log::Error("PhysicsWorld: scene \"" + scene.GetName() +
                   "\" already has a world; this one is stepped but components register with the first");
    Worlds().push_back(this);
    RegisterExisting();
}

PhysicsWorld::PhysicsWorld(FrameLoop& loop) : PhysicsWorld(loop.GetScene())
{
    m_Loop = &loop;
    loop.AddFixedStepSystem(this);
}

PhysicsWorld::~PhysicsWorld()
{
    if (m_Loop)
        m_Loop->RemoveFixedStepSystem(this);
    UnregisterEverything();
    std::erase(Worlds(), this);
}

PhysicsWorld* PhysicsWorld::ForScene(const Scene* scene)
{
    for (PhysicsWorld* w : Worlds())
        if (w->m_Scene == scene)
            return w;
    return nullptr;
}

PhysicsWorld* PhysicsWorld::Active() { return ForScene(Scene::Active()); }

int PhysicsWorld::BodyCount() const
{
    int n = 0;
    for (uint16_t f : m_Bodies.flags)
        n += (f & kBodyAlive) ? 1 : 0;
    return n;
}

// ---- [registration] --------------------------------------------------------------------------

void PhysicsWorld::RegisterExisting()
{
    if (ForScene(m_Scene) != this)
        return;
    // Bodies first, so every collider finds its body.
    for (GameObject* g : m_Scene->Objects())
        if (g)
            for (const auto& c : g->Components())
                if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->IsActiveAndEnabled() && !rb->m_World)
                    RegisterBody(rb);
    for (GameObject* g : m_Scene->Objects())
        if (g)
            for (const auto& c : g->Components())
                if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->IsActiveAndEnabled() && !col->m_World)
                    RegisterCollider(col);
}

void PhysicsWorld::UnregisterEverything()
{
    for (int c = 0; c < m_Colliders.Size(); ++c)
        if (Collider* col = m_Colliders.owner[c])
        {
            Unwatch(m_Colliders.transform[c]);
            col->m_World = nullptr;
            col->m_Slot = -1;
        }
    for (int b = 0; b < m_Bodies.Size(); ++b)
    {
        if (SphereCollider* s = m_Bodies.sphere[b])
        {
            Unwatch(m_Bodies.sphereTransform[b]);
            s->m_World = nullptr;
            s->m_Slot = -1;
            s->m_Primary = false;
        }
        if (Rigidbody* rb = m_Bodies.owner[b])
        {
            Unwatch(m_Bodies.transform[b]);
            rb->m_Velocity = rb->velocity();
            rb->m_World = nullptr;
            rb->m_Bodies = nullptr;
            rb->m_Slot = -1;
        }
    }
}

int PhysicsWorld::AddBodySlot(Rigidbody* rb)
{
    const int b = m_Bodies.Size();
#define X(f) m_Bodies.f.emplace_back();
    VARNOCK_BODY_FIELDS(X)
#undef X
    m_Dyn.cellOf.push_back(-1);
    m_Bodies.owner[b] = rb;
    Transform* t = rb->transform();
    m_Bodies.transform[b] = t;
    Watch(t);
    m_Bodies.flags[b] = kBodyAlive;
    m_Bodies.rotation[b] = QuaternionIdentity;
    m_Bodies.moveRotation[b] = QuaternionIdentity;
    m_Bodies.vx[b] = rb->m_Velocity.x;
    m_Bodies.vy[b] = rb->m_Velocity.y;
    m_Bodies.vz[b] = rb->m_Velocity.z;
    rb->m_World = this;
    rb->m_Bodies = &m_Bodies;
    rb->m_Slot = b;
    rb->PushSettings();
    if (rb->m_HasMove)
    {
        m_Bodies.movePosition[b] = rb->m_MovePosition;
        m_Bodies.flags[b] |= kBodyMovePending;
        ++m_Bodies.movesPending;
    }
    if (rb->m_HasRotate)
    {
        m_Bodies.moveRotation[b] = rb->m_MoveRotation;
        m_Bodies.flags[b] |= kBodyRotatePending;
        ++m_Bodies.movesPending;
    }
    rb->m_HasMove = rb->m_HasRotate = false;
    ReadBody(b);
    if (m_Bodies.owner.capacity() != m_ScratchReservedFor)
        ReserveStepScratch(m_Bodies.owner.capacity());
    return b;
}

void PhysicsWorld::ReserveStepScratch(std::size_t n)
{
    // Sized from the bodies' room (which grows by doubling as bodies register), so a step never
    // grows its scratch when a crowd creeps up to a new peak; only a step with more contacts
    // than 8 per body grows the pair list (by doubling).
    m_ScratchReservedFor = n;
    for (auto* v : {&m_X0, &m_Y0, &m_Z0, &m_Sx, &m_Sy, &m_Sz, &m_Sr, &m_Sw})
        v->reserve(n);
    m_SLayer.reserve(n);
    for (auto* v : {&m_Dyn.entries, &m_Dyn.cellOf, &m_DynExtras, &m_Scratch})
        v->reserve(n);
    m_Pairs.reserve(8 * n);
    m_StaticPairs.reserve(n / 2 + 256);
    m_NearStatic.reserve(n);
    m_Shoved.reserve(n);
    for (auto* v : {&m_Gx, &m_Gy, &m_Gz})
        v->reserve(n);
    m_ShovedList.reserve(n);
    m_ShovedPairs.reserve(2 * n);
    // The dynamic grid has at most 2 cells per sphere and 1024 more (see BuildDynamicGrid), and
    // at most one layer block per kLayerBlock of those cells and one more (a grid one cell wide).
    const std::size_t cells = 2 * n + 1025;
    m_Dyn.start.reserve(cells + 1);
    m_Cursor.reserve(cells + 1);
    m_Dyn.layers.reserve(cells);
    m_Dyn.blockLayers.reserve((cells >> DynamicGrid::kLayerBlockShift) + 2);
}

void PhysicsWorld::RegisterBody(Rigidbody* rb)
{
    if (rb->m_World)
        return;
    AddBodySlot(rb);
    RefreshBodyColliders(rb);
}

void PhysicsWorld::UnregisterBody(Rigidbody* rb)
{
    if (rb->m_World != this)
        return;
    const int b = rb->m_Slot;
    rb->m_Velocity = rb->velocity();
    // Colliders attached to this body look for their next body once it is gone.
    std::vector<Collider*>& reattach = m_ColliderScratch;
    std::vector<uint32_t>& serials = m_SerialKeep;
    reattach.clear();
    serials.clear();
    if (SphereCollider* s = m_Bodies.sphere[b])
        reattach.push_back(s);
    for (int c = 0; c < m_Colliders.Size(); ++c)
        if ((m_Colliders.flags[c] & kColAlive) && m_Colliders.body[c] == b)
            reattach.push_back(m_Colliders.owner[c]);
    for (Collider* c : reattach)
    {
        serials.push_back(c->m_Serial);
        DetachCollider(c);
    }
    Unwatch(m_Bodies.transform[b]);
    m_Bodies.flags[b] = 0;
    m_Bodies.owner[b] = nullptr;
    m_Bodies.transform[b] = nullptr;
    m_Bodies.sphere[b] = nullptr;
    rb->m_World = nullptr;
    rb->m_Bodies = nullptr;
    rb->m_Slot = -1;
    m_NeedsCompaction = true;
    for (std::size_t i = 0; i < reattach.size(); ++i)
    {
        reattach[i]->m_World = this;
        AttachCollider(reattach[i], serials[i]);
    }
}

void PhysicsWorld::RefreshBodyColliders(Rigidbody* rb)
{
    // Colliders below the body that are registered and now belong to it move over.
    std::vector<Collider*> found;
    found.swap(m_ColliderScratch);
    rb->GetComponentsInChildren<Collider>(found);
    for (Collider* c : found)
        if (c->m_World == this && c->attachedRigidbody() == rb)
        {
            const bool already = c->m_Primary ? m_Bodies.owner[c->m_Slot] == rb
                                              : (m_Colliders.body[c->m_Slot] >= 0 &&
                                                 m_Bodies.owner[m_Colliders.body[c->m_Slot]] == rb);
            if (already)
                continue;
            const uint32_t serial = c->m_Serial;
            DetachCollider(c);
            c->m_World = this;
            AttachCollider(c, serial);
        }
    found.swap(m_ColliderScratch);
}

void PhysicsWorld::BodySettingsChanged(Rigidbody* rb)
{
    if (rb->m_World == this)
        rb->PushSettings();
}

void PhysicsWorld::RegisterCollider(Collider* c)
{
    if (c->m_World)
        return;
    c->m_World = this;
    AttachCollider(c, 0);
}

void PhysicsWorld::UnregisterCollider(Collider* c)
{
    if (c->m_World != this)
        return;
    DetachCollider(c);
}

void PhysicsWorld::ColliderChanged(Collider* c)
{
    if (c->m_World != this)
        return;
    const uint32_t serial = c->m_Serial;
    DetachCollider(c);
    c->m_World = this;
    AttachCollider(c, serial);
}

void PhysicsWorld::AttachCollider(Collider* c, uint32_t serial)
{
    c->m_Serial = serial ? serial : m_NextSerial++;
    // The nearest body registered here, on this object or a parent.
    int bodySlot = -1;
    for (const Transform* t = c->transform(); t && bodySlot < 0; t = t->parent())
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->m_World == this)
            bodySlot = rb->m_Slot;

    if (bodySlot >= 0 && c->shape() == ColliderShape::Sphere && !c->isTrigger() &&
        !(m_Bodies.flags[bodySlot] & kBodyHasSphere))
    {
        const int b = bodySlot;
        auto* s = static_cast<SphereCollider*>(c);
        m_Bodies.sphere[b] = s;
        m_Bodies.sphereObject[b] = c->gameObject();
        m_Bodies.sphereTransform[b] = c->transform();
        Watch(c->transform());
        m_Bodies.sphereSerial[b] = c->m_Serial;
        m_Bodies.layer[b] = static_cast<uint8_t>(c->gameObject()->layer());
        m_Bodies.flags[b] |= kBodyHasSphere;
        Vector3 pos{m_Bodies.cx[b] - m_Bodies.ox[b], m_Bodies.cy[b] - m_Bodies.oy[b], m_Bodies.cz[b] - m_Bodies.oz[b]};
        ReadSphere(b, pos);
        c->m_Primary = true;
        c->m_Slot = b;
        m_Bodies.flags[b] &= static_cast<uint16_t>(~kBodyInGrid);
        if (!(m_Bodies.flags[b] & kBodyInExtras))
        {
            m_Bodies.flags[b] |= kBodyInExtras;
            m_DynExtras.push_back(b);
        }
        return;
    }
    c->m_Primary = false;
    c->m_Slot = AddColliderSlot(c, bodySlot);
}

int PhysicsWorld::AddColliderSlot(Collider* col, int bodySlot)
{
    const int c = m_Colliders.Size();
#define X(f) m_Colliders.f.emplace_back();
    VARNOCK_COLLIDER_FIELDS(X)
#undef X
    m_Stamp.push_back(0);
    m_Colliders.owner[c] = col;
    m_Colliders.object[c] = col->gameObject();
    m_Colliders.transform[c] = col->transform();
    Watch(col->transform());
    m_Colliders.serial[c] = col->m_Serial;
    m_Colliders.body[c] = bodySlot;
    m_Colliders.flags[c] = kColAlive | (col->isTrigger() ? kColTrigger : 0) | kColInExtras;
    m_Colliders.shape[c] = col->shape();
    ReadCollider(c);
    m_StaticExtras.push_back(c);
    m_Static.dirty = true;
    return c;
}

void PhysicsWorld::DetachCollider(Collider* c)
{
    if (c->m_Slot >= 0)
    {
        if (c->m_Primary)
        {
            const int b = c->m_Slot;
            m_Bodies.flags[b] &= static_cast<uint16_t>(~kBodyHasSphere);
            Unwatch(m_Bodies.sphereTransform[b]);
            m_Bodies.sphere[b] = nullptr;
            m_Bodies.sphereObject[b] = nullptr;
            m_Bodies.sphereTransform[b] = nullptr;
            // Without a sphere the simulated point is the body position.
            m_Bodies.cx[b] -= m_Bodies.ox[b];
            m_Bodies.cy[b] -= m_Bodies.oy[b];
            m_Bodies.cz[b] -= m_Bodies.oz[b];
            m_Bodies.ox[b] = m_Bodies.oy[b] = m_Bodies.oz[b] = 0.0f;
        }
        else
        {
            Unwatch(m_Colliders.transform[c->m_Slot]);
            m_Colliders.flags[c->m_Slot] = 0;
            m_Colliders.owner[c->m_Slot] = nullptr;
            m_NeedsCompaction = true;
            m_Static.dirty = true;
        }
    }
    c->m_World = nullptr;
    c->m_Slot = -1;
    c->m_Primary = false;
}

void PhysicsWorld::Compact()
{
    if (!m_NeedsCompaction)
        return;
    m_NeedsCompaction = false;
    // Bodies
    std::vector<int32_t>& remap = m_Scratch;
    remap.assign(static_cast<std::size_t>(m_Bodies.Size()), -1);
    int w = 0;
    for (int r = 0; r < m_Bodies.Size(); ++r)
    {
        if (!(m_Bodies.flags[r] & kBodyAlive))
            continue;
        if (w != r)
        {
#define X(f) MoveSlot(m_Bodies.f, w, r);
            VARNOCK_BODY_FIELDS(X)
#undef X
        }
        remap[static_cast<std::size_t>(r)] = w;
        m_Bodies.owner[w]->m_Slot = w;
        if (SphereCollider* s = m_Bodies.sphere[w])
            s->m_Slot = w;
        ++w;
    }
#define X(f) m_Bodies.f.resize(static_cast<std::size_t>(w));
    VARNOCK_BODY_FIELDS(X)
#undef X
    m_Dyn.cellOf.assign(static_cast<std::size_t>(w), -1);
    // Colliders
    int wc = 0;
    for (int r = 0; r < m_Colliders.Size(); ++r)
    {
        if (!(m_Colliders.flags[r] & kColAlive))
            continue;
        if (wc != r)
        {
#define X(f) MoveSlot(m_Colliders.f, wc, r);
            VARNOCK_COLLIDER_FIELDS(X)
#undef X
        }
        int32_t& body = m_Colliders.body[wc];
        body = body >= 0 ? remap[static_cast<std::size_t>(body)] : -1;
        m_Colliders.owner[wc]->m_Slot = wc;
        ++wc;
    }
#define X(f) m_Colliders.f.resize(static_cast<std::size_t>(wc));
    VARNOCK_COLLIDER_FIELDS(X)
#undef X
    m_Stamp.assign(static_cast<std::size_t>(wc), 0);
    m_StampValue = 0;
    // Every index held by the grids is stale now.
    m_DynExtras.clear();
    for (int b = 0; b < w; ++b)
    {
        m_Bodies.flags[b] &= static_cast<uint16_t>(~(kBodyInGrid | kBodyInExtras));
        if (m_Bodies.flags[b] & kBodyHasSphere)
        {
            m_Bodies.flags[b] |= kBodyInExtras;
            m_DynExtras.push_back(b);
        }
    }
    m_Dyn.nx = m_Dyn.nz = 0;
    m_StaticExtras.clear();
    for (int c = 0; c < wc; ++c)
    {
        m_Colliders.flags[c] = static_cast<uint8_t>((m_Colliders.flags[c] & ~kColInGrid) | kColInExtras);
        m_StaticExtras.push_back(c);
    }
    m_Static.nx = m_Static.nz = 0;
    m_Static.oversize.clear();
    m_Static.dirty = true;
}

// ---- [reading] -------------------------------------------------------------------------------

void PhysicsWorld::ReadBody(int b)
{
    Transform* t = m_Bodies.transform[b];
    const Vector3 pos = t->position();
    m_Bodies.rotation[b] = t->rotation();
    if (m_Bodies.flags[b] & kBodyHasSphere)
        ReadSphere(b, pos);
    else
    {
        m_Bodies.cx[b] = pos.x;
        m_Bodies.cy[b] = pos.y;
        m_Bodies.cz[b] = pos.z;
        m_Bodies.ox[b] = m_Bodies.oy[b] = m_Bodies.oz[b] = 0.0f;
    }
}

void PhysicsWorld::ReadSphere(int b, const Vector3& bodyPosition)
{
    Transform* st = m_Bodies.sphereTransform[b];
    const SphereCollider* s = m_Bodies.sphere[b];
    const Vector3 wc = st->TransformPoint(s->center());
    m_Bodies.radius[b] = s->radius() * MaxAbs(st->lossyScale());
    m_Bodies.ox[b] = wc.x - bodyPosition.x;
    m_Bodies.oy[b] = wc.y - bodyPosition.y;
    m_Bodies.oz[b] = wc.z - bodyPosition.z;
    m_Bodies.cx[b] = wc.x;
    m_Bodies.cy[b] = wc.y;
    m_Bodies.cz[b] = wc.z;
}

void PhysicsWorld::ReadCollider(int c)
{
    Transform* t = m_Colliders.transform[c];
    const Collider* col = m_Colliders.owner[c];
    m_Colliders.layer[c] = static_cast<uint8_t>(m_Colliders.object[c]->layer());
    const Vector3 scale = t->lossyScale();
    if (m_Colliders.shape[c] == ColliderShape::Sphere)
    {
        const auto* s = static_cast<const SphereCollider*>(col);
        const Vector3 wc = t->TransformPoint(s->center());
        const float r = s->radius() * MaxAbs(scale);
        m_Colliders.center[c] = wc;
        m_Colliders.half[c] = Vector3(r, 0.0f, 0.0f);
        m_Colliders.axisX[c] = Vectors::right;
        m_Colliders.axisY[c] = Vectors::up;
        m_Colliders.axisZ[c] = Vectors::forward;
        m_Colliders.lo[c] = wc - Vector3(r);
        m_Colliders.hi[c] = wc + Vector3(r);
    }
    else
    {
        const auto* box = static_cast<const BoxCollider*>(col);
        const Vector3 wc = t->TransformPoint(box->center());
        const Quaternion q = t->rotation();
        const Vector3 h = glm::abs(box->size() * scale) * 0.5f;
        const Vector3 ax = q * Vectors::right, ay = q * Vectors::up, az = q * Vectors::forward;
        m_Colliders.center[c] = wc;
        m_Colliders.half[c] = h;
        m_Colliders.axisX[c] = ax;
        m_Colliders.axisY[c] = ay;
        m_Colliders.axisZ[c] = az;
        const Vector3 e = glm::abs(ax) * h.x + glm::abs(ay) * h.y + glm::abs(az) * h.z;
        m_Colliders.lo[c] = wc - e;
        m_Colliders.hi[c] = wc + e;
    }
    if (m_Colliders.flags[c] & kColInGrid)
    {
        m_Colliders.flags[c] = static_cast<uint8_t>((m_Colliders.flags[c] & ~kColInGrid) | kColInExtras);
        m_StaticExtras.push_back(c);
        m_Static.dirty = true;
    }
}

void PhysicsWorld::Watch(Transform* t)
{
    if (!m_Moved.Watch(t))
        Log::Error("PhysicsWorld: a transform is already watched by another physics world; its moves are not seen here",
                   t->gameObject());
}

void PhysicsWorld::Unwatch(Transform* t)
{
    if (t)
        m_Moved.Unwatch(t);
}

void PhysicsWorld::MarkBodyMoved(int b)
{
    uint16_t& f = m_Bodies.flags[b];
    if ((f & kBodyHasSphere) && !(f & kBodyInExtras))
    {
        f = static_cast<uint16_t>((f & ~kBodyInGrid) | kBodyInExtras);
        m_DynExtras.push_back(b);
    }
}

void PhysicsWorld::ReadMovedTransform(Transform* t)
{
    // Whatever reads this transform: the body on its object, the colliders on it (a primary
    // sphere or a collider slot).
    for (const auto& owned : t->gameObject()->Components())
    {
        Component* comp = owned.get();
        if (!comp || comp == t)
            continue;
        if (auto* rb = dynamic_cast<Rigidbody*>(comp))
        {
            if (rb->m_World == this && rb->m_Slot >= 0)
            {
                const int b = rb->m_Slot;
                const PhysicsBodies& B = m_Bodies;
                const float x = B.cx[b], y = B.cy[b], z = B.cz[b], r = B.radius[b];
                ReadBody(b);
                // A body turned on the spot (a unit facing its target) keeps its sphere where the
                // grid has it, so it stays in the grid rather than joining the list every query
                // walks.
                if (B.cx[b] != x || B.cy[b] != y || B.cz[b] != z || B.radius[b] != r)
                    MarkBodyMoved(b);
            }
        }
        else if (auto* col = dynamic_cast<Collider*>(comp))
        {
            if (col->m_World != this || col->m_Slot < 0)
                continue;
            if (!col->m_Primary)
                ReadCollider(col->m_Slot);
            else if (const int b = col->m_Slot; m_Bodies.transform[b] != t)
            {
                // A sphere below its body (on the body's own object ReadBody read it already).
                ReadSphere(b, {m_Bodies.cx[b] - m_Bodies.ox[b], m_Bodies.cy[b] - m_Bodies.oy[b],
                               m_Bodies.cz[b] - m_Bodies.oz[b]});
                MarkBodyMoved(b);
            }
        }
    }
}

void PhysicsWorld::ReadMoved()
{
    // Reading never moves a transform, so the list does not change while it is walked.
    for (Transform* t : m_Moved.Changed())
        ReadMovedTransform(t);
    m_Moved.Clear();
}

void PhysicsWorld::ReadTransforms(bool forStep)
{
    ReadMoved();
    // Layers are kept for contacts and triggers; read again only after some layer changed.
    if (!forStep || GameObject::LayerChangeCount() == m_LayerChanges)
        return;
    PhysicsBodies& B = m_Bodies;
    for (int b = 0; b < B.Size(); ++b)
        if ((B.flags[b] & (kBodyAlive | kBodyHasSphere)) == (kBodyAlive | kBodyHasSphere))
            B.layer[b] = static_cast<uint8_t>(B.sphereObject[b]->layer());
    for (int c = 0; c < m_Colliders.Size(); ++c)
        if (m_Colliders.flags[c] & kColAlive)
            m_Colliders.layer[c] = static_cast<uint8_t>(m_Colliders.object[c]->layer());
    m_LayerChanges = GameObject::LayerChangeCount();
}

void PhysicsWorld::SyncTransforms() { ReadTransforms(false); }

// ---- [step] ----------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt)
{
    Compact();
    ApplyMoves();
    ReadTransforms(true);
    if (m_Static.dirty)
        BuildStaticGrid();
    Integrate(dt);
    BuildDynamicGrid();
    SolveContacts();
    ContainInStatics();
    WriteTransforms();
    // Colliders carried by the bodies just written (a trigger on a unit, a box on a block), and
    // bodies below them.
    ReadMoved();
    if (m_Static.dirty)
        BuildStaticGrid();
    GatherTriggers();
}

void PhysicsWorld::ApplyMoves()
{
    PhysicsBodies& B = m_Bodies;
    if (B.movesPending == 0)
        return;
    B.movesPending = 0;
    for (int b = 0; b < B.Size(); ++b)
    {
        const uint16_t f = B.flags[b];
        if (!(f & kBodyAlive) || !(f & (kBodyMovePending | kBodyRotatePending)))
            continue;
        Transform* t = B.transform[b];
        if ((f & kBodyMovePending) && (f & kBodyRotatePending))
            t->SetPositionAndRotation(B.movePosition[b], B.moveRotation[b]);
        else if (f & kBodyMovePending)
            t->SetPosition(B.movePosition[b]);
        else
            t->SetRotation(B.moveRotation[b]);
        B.flags[b] = static_cast<uint16_t>(f & ~(kBodyMovePending | kBodyRotatePending));
        if (f & kBodyMovePending) // put somewhere new: nothing holds it there
            B.kx[b] = B.ky[b] = B.kz[b] = 0.0f;
    }
}

void PhysicsWorld::Integrate(float dt)
{
    PhysicsBodies& B = m_Bodies;
    const int n = B.Size();
    m_X0.resize(static_cast<std::size_t>(n));
    m_Y0.resize(static_cast<std::size_t>(n));
    m_Z0.resize(static_cast<std::size_t>(n));
    const float gx = m_Gravity.x * dt, gy = m_Gravity.y * dt, gz = m_Gravity.z * dt;
    Bounds& bounds = m_Bounds;
    bounds = Bounds{};
    for (int b = 0; b < n; ++b)
    {
        const float x0 = B.cx[b], y0 = B.cy[b], z0 = B.cz[b];
        m_X0[b] = x0;
        m_Y0[b] = y0;
        m_Z0[b] = z0;
        const uint16_t f = B.flags[b];
        if ((f & (kBodyAlive | kBodyKinematic)) != kBodyAlive)
        {
            if ((f & (kBodyAlive | kBodyHasSphere)) == (kBodyAlive | kBodyHasSphere))
                bounds.Add(x0, z0, B.radius[b]);
            continue;
        }
        if (f & kBodyGravity)
        {
            B.vx[b] += gx;
            B.vy[b] += gy;
            B.vz[b] += gz;
        }
        float mx = B.vx[b] * dt, my = B.vy[b] * dt, mz = B.vz[b] * dt;
        // The warm start: a body held back against its motion starts this step already held
        // back. What holds it is the push the contacts gave it in the last step plus most of what
        // held it back then (see kKeptHold); it loses the part of its move that runs against
        // that, never more than the hold itself, and keeps the part along the obstacle, so a unit
        // slides along a wall or a neighbour.
        const bool held = (f & kBodyHeld) != 0;
        const float hx = (held ? B.hx[b] : 0.0f) + kKeptHold * B.kx[b];
        const float hy = (held ? B.hy[b] : 0.0f) + kKeptHold * B.ky[b];
        const float hz = (held ? B.hz[b] : 0.0f) + kKeptHold * B.kz[b];
        B.kx[b] = B.ky[b] = B.kz[b] = 0.0f;
        const float h2 = hx * hx + hy * hy + hz * hz;
        const float against = mx * hx + my * hy + mz * hz; // the move along the hold, times its length
        if (against < 0.0f && h2 > 1e-18f)
        {
            const float k = std::min(-against / h2, 1.0f); // of the hold
            B.kx[b] = hx * k;
            B.ky[b] = hy * k;
            B.kz[b] = hz * k;
            mx += B.kx[b];
            my += B.ky[b];
            mz += B.kz[b];
        }
        if (held)
        {
            B.hx[b] = B.hy[b] = B.hz[b] = 0.0f;
            B.flags[b] = static_cast<uint16_t>(f & ~kBodyHeld);
        }
        float x = x0 + mx, y = y0 + my, z = z0 + mz;
        if (f & (kBodyFreezeX | kBodyFreezeY | kBodyFreezeZ))
        {
            x = (f & kBodyFreezeX) ? x0 : x;
            y = (f & kBodyFreezeY) ? y0 : y;
            z = (f & kBodyFreezeZ) ? z0 : z;
        }
        B.cx[b] = x;
        B.cy[b] = y;
        B.cz[b] = z;
        if ((f & (kBodyContinuous | kBodyHasSphere)) == (kBodyContinuous | kBodyHasSphere))
            SweepContinuous(b, x0, y0, z0);
        if (f & kBodyHasSphere)
            bounds.Add(B.cx[b], B.cz[b], B.radius[b]);
    }
    bounds.valid = true;
}

void PhysicsWorld::WriteTransforms()
{
    PhysicsBodies& B = m_Bodies;
    const int n = B.Size();
    for (int b = 0; b < n; ++b)
    {
        if (b + kPrefetchAhead < n && B.transform[b + kPrefetchAhead])
            PrefetchTransform(B.transform[b + kPrefetchAhead]);
        const uint16_t f = B.flags[b];
        if ((f & (kBodyAlive | kBodyKinematic)) != kBodyAlive)
            continue;
        if (B.cx[b] == m_X0[b] && B.cy[b] == m_Y0[b] && B.cz[b] == m_Z0[b])
            continue;
        Transform* t = B.transform[b];
        const Vector3 pos{B.cx[b] - B.ox[b], B.cy[b] - B.oy[b], B.cz[b] - B.oz[b]};
        // The body already holds this pose: not a change to read back (a sphere on a child is
        // listed, and read again right after).
        m_Moved.WriteUnlisted(t, [&] {
            if (t->parent())
                t->SetPosition(pos);
            else
                t->SetLocalPosition(pos);
        });
    }
}
} // namespace engine
