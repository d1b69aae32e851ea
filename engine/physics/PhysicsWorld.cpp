// PhysicsWorld. Sections:
//   [registry]      one world per scene
//   [registration]  bodies and colliders turning on and off, slots, compaction
//   [reading]       transforms -> slots
//   [step]          moves, integration, sweeps, grids, contacts, write-back, triggers
//   [queries]       overlap sphere / box into caller buffers
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine
{
using namespace physics_detail;

namespace
{
enum ColliderFlags : uint8_t
{
    kColAlive = 1 << 0,
    kColTrigger = 1 << 1,
    kColInGrid = 1 << 2,
    kColInExtras = 1 << 3,
};

constexpr int kOversizeCells = 64;      // a collider over more static cells is tested by every query
constexpr int kDynamicExtrasLimit = 256; // more bodies outside the grid: rebuild it for the query
constexpr int kStaticExtrasLimit = 32;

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

inline bool LayersCollide(int a, int b) { return (Physics::GetLayerCollisionMask(a) >> (b & 31)) & 1u; }

inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }

// Grows `cell` by `growth` until a grid over a `width` × `depth` area has at most `maxCells`
// cells, and gives that grid's size.
void FitCells(float width, float depth, double maxCells, float growth, float& cell, int& nx, int& nz)
{
    for (;;)
    {
        const double cx = std::floor(width / cell) + 1.0, cz = std::floor(depth / cell) + 1.0;
        if (cx * cz <= maxCells)
        {
            nx = static_cast<int>(cx);
            nz = static_cast<int>(cz);
            return;
        }
        cell *= growth;
    }
}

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
    X(owner) X(transform) X(flags) X(cx) X(cy) X(cz) X(ox) X(oy) X(oz) X(vx) X(vy) X(vz) X(hx) X(hy) X(hz) X(invMass)  \
        X(rotation) X(movePosition) X(moveRotation) X(sphere) X(sphereObject) X(sphereTransform)                 \
            X(sphereSerial) X(radius) X(layer)
#define VARNOCK_COLLIDER_FIELDS(X)                                                                              \
    X(owner) X(object) X(transform) X(serial) X(body) X(flags) X(layer) X(shape) X(center) X(half)     \
        X(axisX) X(axisY) X(axisZ) X(lo) X(hi)

struct PhysicsWorld::Query
{
    bool box = false;
    Vector3 c{0.0f};
    float r = 0.0f;
    Obb obb{};
    Vector3 lo{0.0f}, hi{0.0f};
    uint32_t mask = kAllLayers;
    bool triggers = true;
    bool synced = false; // use the layers read by the step (triggers) instead of the live ones
    int self = -1;       // collider slot to leave out
};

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
        // A body the contacts pushed back against its motion in the last step starts this one
        // already held back by as much (never more than its own move): a crowd pressed on a wall
        // then stays at rest instead of being squeezed anew every step.
        if (f & kBodyHeld)
        {
            const float hold = mx * B.hx[b] + my * B.hy[b] + mz * B.hz[b];
            if (hold < 0.0f)
            {
                const float m2 = mx * mx + my * my + mz * mz;
                const float k = std::max(hold / m2, -1.0f);
                mx += mx * k;
                my += my * k;
                mz += mz * k;
            }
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

bool PhysicsWorld::FirstStaticMeeting(int b, int layer, int c)
{
    if (m_Stamp[static_cast<std::size_t>(c)] == m_StampValue)
        return false;
    m_Stamp[static_cast<std::size_t>(c)] = m_StampValue;
    const uint8_t f = m_Colliders.flags[c];
    if (!(f & kColAlive) || (f & kColTrigger))
        return false;
    const int body = m_Colliders.body[c];
    if (body == b || (body >= 0 && !(m_Bodies.flags[body] & kBodyKinematic)))
        return false;
    return LayersCollide(layer, m_Colliders.layer[c]);
}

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

void PhysicsWorld::NextStamp()
{
    if (++m_StampValue == 0)
    {
        std::fill(m_Stamp.begin(), m_Stamp.end(), 0u);
        m_StampValue = 1;
    }
}

template <class Fn>
void PhysicsWorld::ForStaticCells(const Vector3& lo, const Vector3& hi, Fn&& fn)
{
    const StaticGrid& g = m_Static;
    if (g.nx == 0)
        return;
    const float fx0 = (lo.x - g.minX) * g.inv, fx1 = (hi.x - g.minX) * g.inv;
    const float fz0 = (lo.z - g.minZ) * g.inv, fz1 = (hi.z - g.minZ) * g.inv;
    if (!(fx1 >= 0.0f && fz1 >= 0.0f && fx0 < static_cast<float>(g.nx) && fz0 < static_cast<float>(g.nz)))
        return;
    const int ix0 = std::max(0, FloorToInt(fx0)), ix1 = std::min(g.nx - 1, FloorToInt(fx1));
    const int iz0 = std::max(0, FloorToInt(fz0)), iz1 = std::min(g.nz - 1, FloorToInt(fz1));
    for (int iz = iz0; iz <= iz1; ++iz)
        for (int ix = ix0; ix <= ix1; ++ix)
        {
            const int cell = ix + iz * g.nx;
            for (int e = g.start[static_cast<std::size_t>(cell)]; e < g.start[static_cast<std::size_t>(cell) + 1]; ++e)
                fn(g.entries[static_cast<std::size_t>(e)]);
        }
}

void PhysicsWorld::BuildStaticGrid()
{
    StaticGrid& g = m_Static;
    g.dirty = false;
    g.oversize.clear();
    m_StaticExtras.clear();
    const int n = m_Colliders.Size();
    float minX = 1e30f, minZ = 1e30f, maxX = -1e30f, maxZ = -1e30f;
    int count = 0;
    for (int c = 0; c < n; ++c)
    {
        uint8_t& f = m_Colliders.flags[c];
        f = static_cast<uint8_t>(f & ~(kColInGrid | kColInExtras));
        if (!(f & kColAlive))
            continue;
        const Vector3& lo = m_Colliders.lo[c];
        const Vector3& hi = m_Colliders.hi[c];
        if (!(std::isfinite(lo.x) && std::isfinite(lo.z) && std::isfinite(hi.x) && std::isfinite(hi.z)))
        {
            g.oversize.push_back(c); // tested by everyone rather than lost
            f |= kColInGrid | kColInExtras;
            continue;
        }
        minX = std::min(minX, lo.x);
        minZ = std::min(minZ, lo.z);
        maxX = std::max(maxX, hi.x);
        maxZ = std::max(maxZ, hi.z);
        ++count;
    }
    g.nx = g.nz = 0;
    if (count == 0)
        return;
    // Cells of at least 4 units, coarser when the colliders spread far.
    g.cell = 4.0f;
    FitCells(maxX - minX, maxZ - minZ, 4.0 * count + 4096.0, 2.0f, g.cell, g.nx, g.nz);
    g.inv = 1.0f / g.cell;
    g.minX = minX;
    g.minZ = minZ;
    const std::size_t cells = static_cast<std::size_t>(g.nx) * static_cast<std::size_t>(g.nz);
    g.start.assign(cells + 1, 0);
    auto range = [&](int c, int& ix0, int& ix1, int& iz0, int& iz1) {
        ix0 = std::clamp(FloorToInt((m_Colliders.lo[c].x - minX) * g.inv), 0, g.nx - 1);
        ix1 = std::clamp(FloorToInt((m_Colliders.hi[c].x - minX) * g.inv), 0, g.nx - 1);
        iz0 = std::clamp(FloorToInt((m_Colliders.lo[c].z - minZ) * g.inv), 0, g.nz - 1);
        iz1 = std::clamp(FloorToInt((m_Colliders.hi[c].z - minZ) * g.inv), 0, g.nz - 1);
    };
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int c = 0; c < n; ++c)
        {
            uint8_t& f = m_Colliders.flags[c];
            if (!(f & kColAlive) || ((f & kColInGrid) && pass == 0))
                continue;
            if (pass == 1 && (f & kColInExtras))
                continue; // marked oversize in pass 0
            int ix0, ix1, iz0, iz1;
            range(c, ix0, ix1, iz0, iz1);
            if (pass == 0 && (ix1 - ix0 + 1) * (iz1 - iz0 + 1) > kOversizeCells)
            {
                g.oversize.push_back(c);
                f |= kColInGrid | kColInExtras; // InExtras marks "oversize" for the second pass only
                continue;
            }
            for (int iz = iz0; iz <= iz1; ++iz)
                for (int ix = ix0; ix <= ix1; ++ix)
                {
                    const std::size_t cell = static_cast<std::size_t>(ix + iz * g.nx);
                    if (pass == 0)
                        ++g.start[cell + 1];
                    else
                        g.entries[static_cast<std::size_t>(g.start[cell]++)] = c;
                }
        }
        if (pass == 0)
        {
            for (std::size_t i = 1; i <= cells; ++i)
                g.start[i] += g.start[i - 1];
            g.entries.resize(static_cast<std::size_t>(g.start[cells]));
        }
    }
    // The scatter advanced every start to the next cell's; shift back.
    for (std::size_t i = cells; i > 0; --i)
        g.start[i] = g.start[i - 1];
    g.start[0] = 0;
    for (int c = 0; c < n; ++c)
        if (m_Colliders.flags[c] & kColAlive)
            m_Colliders.flags[c] = static_cast<uint8_t>((m_Colliders.flags[c] & ~kColInExtras) | kColInGrid);
}

void PhysicsWorld::BuildDynamicGrid()
{
    DynamicGrid& g = m_Dyn;
    PhysicsBodies& B = m_Bodies;
    const int n = B.Size();
    g.cellOf.resize(static_cast<std::size_t>(n));
    m_DynExtras.clear();
    if (!m_Bounds.valid)
        for (int b = 0; b < n; ++b)
            if ((B.flags[b] & (kBodyAlive | kBodyHasSphere)) == (kBodyAlive | kBodyHasSphere))
                m_Bounds.Add(B.cx[b], B.cz[b], B.radius[b]);
    const float minX = m_Bounds.minX, minZ = m_Bounds.minZ, maxX = m_Bounds.maxX, maxZ = m_Bounds.maxZ;
    const float maxR = m_Bounds.maxR;
    const int count = m_Bounds.count;
    m_Bounds.valid = false; // good for this build only
    g.nx = g.nz = 0;
    g.slack = 0.0f;
    g.maxRadius = maxR;
    g.entries.clear();
    if (count == 0)
    {
        for (int b = 0; b < n; ++b)
            B.flags[b] = static_cast<uint16_t>(B.flags[b] & ~(kBodyInGrid | kBodyInExtras));
        return;
    }
    // One sphere per cell centre; cells of a diameter find every touching pair in the 3x3 block.
    // At most about two cells per sphere (coarser when the spheres spread thin): the cells are
    // walked and summed every step, and a sparse grid costs more in empty cells than it saves.
    g.cell = std::max(2.0f * maxR * m_CellScale, 0.05f);
    FitCells(maxX - minX, maxZ - minZ, 2.0 * count + 1024.0, 1.5f, g.cell, g.nx, g.nz);
    g.inv = 1.0f / g.cell;
    g.minX = minX;
    g.minZ = minZ;
    const std::size_t cells = static_cast<std::size_t>(g.nx) * static_cast<std::size_t>(g.nz);
    g.start.assign(cells + 1, 0);
    g.bnx = ((g.nx - 1) >> DynamicGrid::kLayerBlockShift) + 1;
    g.bnz = ((g.nz - 1) >> DynamicGrid::kLayerBlockShift) + 1;
    uint32_t present = 0;
    int placed = 0;
    for (int b = 0; b < n; ++b)
    {
        uint16_t& f = B.flags[b];
        f = static_cast<uint16_t>(f & ~(kBodyInGrid | kBodyInExtras));
        g.cellOf[static_cast<std::size_t>(b)] = -1;
        if ((f & (kBodyAlive | kBodyHasSphere)) != (kBodyAlive | kBodyHasSphere))
            continue;
        const float x = B.cx[b], z = B.cz[b];
        if (!(std::isfinite(x) && std::isfinite(z) && std::isfinite(B.cy[b])))
            continue; // never found, never pushed: a body that went to infinity is left alone
        ++placed;
        const int ix = std::min(g.nx - 1, static_cast<int>((x - minX) * g.inv));
        const int iz = std::min(g.nz - 1, static_cast<int>((z - minZ) * g.inv));
        const int cell = ix + iz * g.nx;
        g.cellOf[static_cast<std::size_t>(b)] = cell;
        ++g.start[static_cast<std::size_t>(cell) + 1];
        present |= 1u << (B.layer[b] & 31);
    }
    // The masks tell cells apart only when spheres of two or more layers share the grid; with one
    // layer a query either wants it (every non-empty cell holds it) or finds none of the grid.
    g.singleLayer = (present & (present - 1)) == 0 ? present : 0u;
    if (!g.singleLayer)
    {
        g.layers.assign(cells, 0u);
        g.blockLayers.assign(static_cast<std::size_t>(g.bnx) * static_cast<std::size_t>(g.bnz), 0u);
        for (int b = 0; b < n; ++b)
        {
            const int cell = g.cellOf[static_cast<std::size_t>(b)];
            if (cell < 0)
                continue;
            const int ix = cell % g.nx, iz = cell / g.nx;
            const uint32_t layerBit = 1u << (B.layer[b] & 31);
            g.layers[static_cast<std::size_t>(cell)] |= layerBit;
            g.blockLayers[static_cast<std::size_t>((ix >> DynamicGrid::kLayerBlockShift) +
                                                   (iz >> DynamicGrid::kLayerBlockShift) * g.bnx)] |= layerBit;
        }
    }
    for (std::size_t i = 1; i <= cells; ++i)
        g.start[i] += g.start[i - 1];
    g.entries.resize(static_cast<std::size_t>(placed));
    m_Cursor.assign(g.start.begin(), g.start.end() - 1);
    for (int b = 0; b < n; ++b)
    {
        const int cell = g.cellOf[static_cast<std::size_t>(b)];
        if (cell < 0)
            continue;
        g.entries[static_cast<std::size_t>(m_Cursor[static_cast<std::size_t>(cell)]++)] = b;
        B.flags[b] |= kBodyInGrid;
    }
}

void PhysicsWorld::SolveContacts()
{
    const DynamicGrid& g = m_Dyn;
    PhysicsBodies& B = m_Bodies;
    const int count = static_cast<int>(g.entries.size());
    m_Pairs.clear();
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

    if (spherePairs)
    {
        const float* sw = m_Sw.data();
        const uint8_t* sl = m_SLayer.data();
        const int32_t* start = g.start.data();
        auto candidate = [&](int a, int c) {
            if (sw[a] + sw[c] <= 0.0f)
                return;
            const float dx = sx[c] - sx[a], dy = sy[c] - sy[a], dz = sz[c] - sz[a];
            const float reach = (sr[a] + sr[c]) * 1.2f; // a margin for pushes of this step
            if (dx * dx + dy * dy + dz * dz >= reach * reach)
                return;
            if (!LayersCollide(sl[a], sl[c]))
                return;
            m_Pairs.push_back(a);
            m_Pairs.push_back(c);
        };
        for (int iz = 0; iz < g.nz; ++iz)
            for (int ix = 0; ix < g.nx; ++ix)
            {
                const int cell = ix + iz * g.nx;
                const int s0 = start[cell], s1 = start[cell + 1];
                if (s0 == s1)
                    continue;
                // Own cell, then the forward half of the neighbours: every pair once.
                for (int a = s0; a < s1; ++a)
                    for (int c = a + 1; c < s1; ++c)
                        candidate(a, c);
                const bool right = ix + 1 < g.nx, up = iz + 1 < g.nz, left = ix > 0;
                if (right)
                    for (int a = s0; a < s1; ++a)
                        for (int c = start[cell + 1]; c < start[cell + 2]; ++c)
                            candidate(a, c);
                if (up)
                {
                    const int rowUp = cell + g.nx;
                    const int u0 = start[left ? rowUp - 1 : rowUp], u1 = start[(right ? rowUp + 1 : rowUp) + 1];
                    for (int a = s0; a < s1; ++a)
                        for (int c = u0; c < u1; ++c)
                            candidate(a, c);
                }
            }
    }

    const int32_t* pairs = m_Pairs.data();
    const int pairCount = static_cast<int>(m_Pairs.size());
    auto solvePairs = [&] {
        const float* sw = m_Sw.data();
        for (int i = 0; i < pairCount; i += 2)
        {
            const int a = pairs[i], c = pairs[i + 1];
            const float dx = sx[c] - sx[a], dy = sy[c] - sy[a], dz = sz[c] - sz[a];
            const float rs = sr[a] + sr[c];
            const float d2 = dx * dx + dy * dy + dz * dz;
            if (d2 >= rs * rs)
                continue;
            const float wa = sw[a], wc = sw[c];
            const float invW = 1.0f / (wa + wc);
            if (d2 < 1e-12f)
            {
                // Same centre: part along X, the earlier one to -X, so the outcome is fixed.
                sx[a] -= rs * wa * invW;
                sx[c] += rs * wc * invW;
                continue;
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
    };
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
            solvePairs();
        solveStatics();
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

void PhysicsWorld::GatherTriggers()
{
    m_Candidates.clear();
    const int nc = m_Colliders.Size();
    for (int c = 0; c < nc; ++c)
    {
        const uint8_t f = m_Colliders.flags[c];
        if ((f & (kColAlive | kColTrigger)) != (kColAlive | kColTrigger))
            continue;
        Query q;
        q.box = m_Colliders.shape[c] == ColliderShape::Box;
        q.c = m_Colliders.center[c];
        q.r = m_Colliders.half[c].x;
        q.obb = Obb{q.c, m_Colliders.axisX[c], m_Colliders.axisY[c], m_Colliders.axisZ[c], m_Colliders.half[c]};
        q.lo = m_Colliders.lo[c];
        q.hi = m_Colliders.hi[c];
        q.mask = Physics::GetLayerCollisionMask(m_Colliders.layer[c]);
        q.triggers = true;
        q.synced = true;
        q.self = c;
        const int body = m_Colliders.body[c];
        Collider* self = m_Colliders.owner[c];
        const uint32_t serial = m_Colliders.serial[c];
        auto sink = [&](Collider* other, int otherBody, uint32_t otherSerial) {
            if (body >= 0 && otherBody == body)
                return true; // parts of one body do not trigger each other
            if (body < 0 && otherBody < 0)
                return true; // two static colliders never meet
            const bool selfFirst = serial < otherSerial;
            const uint64_t key = selfFirst ? (uint64_t(serial) << 32 | otherSerial) : (uint64_t(otherSerial) << 32 | serial);
            m_Candidates.push_back({key, selfFirst ? self : other, selfFirst ? other : self});
            return true;
        };
        RunQuery(q, sink);
    }
    std::sort(m_Candidates.begin(), m_Candidates.end(),
              [](const Candidate& x, const Candidate& y) { return x.key < y.key; });
    // New pairs (not overlapping after the previous step) become events, in key order.
    m_NewTriggerPairs.clear();
    std::size_t old = 0;
    for (std::size_t i = 0; i < m_Candidates.size(); ++i)
    {
        const uint64_t key = m_Candidates[i].key;
        if (!m_NewTriggerPairs.empty() && m_NewTriggerPairs.back() == key)
            continue; // two triggers find each other twice
        m_NewTriggerPairs.push_back(key);
        while (old < m_TriggerPairs.size() && m_TriggerPairs[old] < key)
            ++old;
        if (old < m_TriggerPairs.size() && m_TriggerPairs[old] == key)
            continue;
        m_Events.push_back({m_Candidates[i].a, m_Candidates[i].b});
    }
    m_TriggerPairs.swap(m_NewTriggerPairs);
}

namespace
{
void Deliver(Collider* self, Collider* other)
{
    GameObject* g = self->gameObject();
    auto callAll = [other](GameObject* obj) {
        const auto& list = obj->Components();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (Component* c = list[i].get(); c && c->IsActiveAndEnabled())
                c->OnTriggerEnter(other);
    };
    Rigidbody* rb = self->attachedRigidbody();
    callAll(g);
    if (rb && rb->gameObject() != g)
        callAll(rb->gameObject());
}
} // namespace

void PhysicsWorld::DispatchEvents()
{
    m_Dispatching.swap(m_Events);
    m_Events.clear();
    for (const TriggerEvent& e : m_Dispatching)
    {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b)
            continue;
        Deliver(a, b);
        a = e.a.Get();
        b = e.b.Get();
        if (a && b)
            Deliver(b, a);
    }
    m_Dispatching.clear();
}

// ---- [queries] -------------------------------------------------------------------------------

void PhysicsWorld::EnsureQueryReady()
{
    // Every query reads what moved since the last read (usually nothing: a step's own write-back
    // is not listed).
    if (!m_Moved.Changed().empty())
        ReadMoved();
    if (static_cast<int>(m_DynExtras.size()) > kDynamicExtrasLimit || (m_Dyn.nx == 0 && !m_DynExtras.empty()))
        BuildDynamicGrid();
    if (m_Static.dirty && static_cast<int>(m_StaticExtras.size()) > kStaticExtrasLimit)
        BuildStaticGrid();
}

template <class Sink>
void PhysicsWorld::RunQuery(const Query& q, Sink& sink)
{
    const PhysicsBodies& B = m_Bodies;
    // The kept layers are current unless some layer changed since the step read them.
    const bool synced = q.synced || GameObject::LayerChangeCount() == m_LayerChanges;
    // Dynamic spheres (never triggers).
    auto testBody = [&](int b) -> bool {
        const uint16_t f = B.flags[b];
        if ((f & (kBodyAlive | kBodyHasSphere)) != (kBodyAlive | kBodyHasSphere))
            return true;
        const int layer = synced ? B.layer[b] : B.sphereObject[b]->layer();
        if (!((q.mask >> layer) & 1u))
            return true;
        const Vector3 c{B.cx[b], B.cy[b], B.cz[b]};
        const float r = B.radius[b];
        bool hit;
        if (q.box)
            hit = SphereOverlapsObb(c, r, q.obb);
        else
        {
            const Vector3 d = c - q.c;
            const float rs = q.r + r;
            hit = glm::dot(d, d) <= rs * rs;
        }
        if (!hit)
            return true;
        return sink(static_cast<Collider*>(B.sphere[b]), b, B.sphereSerial[b]);
    };
    const DynamicGrid& g = m_Dyn;
    // With the spheres of one layer only, the masks are not kept (see BuildDynamicGrid): a query
    // not asking for that layer has nothing to find in the grid, and one asking searches it all.
    const bool masked = synced && !g.singleLayer;
    if (g.nx > 0 && !(synced && g.singleLayer && !(g.singleLayer & q.mask)))
    {
        const float reach = g.maxRadius + g.slack;
        const float fx0 = (q.lo.x - reach - g.minX) * g.inv, fx1 = (q.hi.x + reach - g.minX) * g.inv;
        const float fz0 = (q.lo.z - reach - g.minZ) * g.inv, fz1 = (q.hi.z + reach - g.minZ) * g.inv;
        if (fx1 >= 0.0f && fz1 >= 0.0f && fx0 < static_cast<float>(g.nx) && fz0 < static_cast<float>(g.nz))
        {
            const int ix0 = std::max(0, FloorToInt(fx0)), ix1 = std::min(g.nx - 1, FloorToInt(fx1));
            const int iz0 = std::max(0, FloorToInt(fz0)), iz1 = std::min(g.nz - 1, FloorToInt(fz1));
            const int cx = std::clamp(FloorToInt((q.c.x - g.minX) * g.inv), ix0, ix1);
            const int cz = std::clamp(FloorToInt((q.c.z - g.minZ) * g.inv), iz0, iz1);
            // The masks hold the layers of the build; after a layer change (not synced) bodies
            // are tested against their objects' live layers, so every cell is searched.
            constexpr int shift = DynamicGrid::kLayerBlockShift;
            auto visit = [&](int ix, int iz) -> bool {
                if (masked && !(g.blockLayers[static_cast<std::size_t>((ix >> shift) + (iz >> shift) * g.bnx)] & q.mask))
                    return true;
                const int cell = ix + iz * g.nx;
                if (masked && !(g.layers[static_cast<std::size_t>(cell)] & q.mask))
                    return true;
                const int e1 = g.start[static_cast<std::size_t>(cell) + 1];
                for (int e = g.start[static_cast<std::size_t>(cell)]; e < e1; ++e)
                {
                    const int b = g.entries[static_cast<std::size_t>(e)];
                    if ((B.flags[b] & kBodyInGrid) && !testBody(b))
                        return false;
                }
                return true;
            };
            // Rings of cells around the centre's cell, nearest first, each clipped to the query's
            // cells. Rings nearer than the nearest block holding one of the query's layers hold
            // nothing it can find and are not walked.
            const int rings = std::max(std::max(cx - ix0, ix1 - cx), std::max(cz - iz0, iz1 - cz));
            int first = 0;
            if (masked)
            {
                first = rings + 1;
                for (int bz = iz0 >> shift; bz <= (iz1 >> shift); ++bz)
                    for (int bx = ix0 >> shift; bx <= (ix1 >> shift); ++bx)
                    {
                        if (!(g.blockLayers[static_cast<std::size_t>(bx + bz * g.bnx)] & q.mask))
                            continue;
                        const int xlo = std::max(bx << shift, ix0), xhi = std::min(((bx + 1) << shift) - 1, ix1);
                        const int zlo = std::max(bz << shift, iz0), zhi = std::min(((bz + 1) << shift) - 1, iz1);
                        const int dx = std::max({xlo - cx, cx - xhi, 0}), dz = std::max({zlo - cz, cz - zhi, 0});
                        first = std::min(first, std::max(dx, dz));
                    }
            }
            if (first == 0 && !visit(cx, cz))
                return;
            for (int k = std::max(first, 1); k <= rings; ++k)
            {
                const int xa = std::max(cx - k, ix0), xb = std::min(cx + k, ix1);
                if (cz - k >= iz0)
                    for (int x = xa; x <= xb; ++x)
                        if (!visit(x, cz - k))
                            return;
                const int za = std::max(cz - k + 1, iz0), zb = std::min(cz + k - 1, iz1);
                for (int z = za; z <= zb; ++z)
                {
                    if (cx - k >= ix0 && !visit(cx - k, z))
                        return;
                    if (cx + k <= ix1 && !visit(cx + k, z))
                        return;
                }
                if (cz + k <= iz1)
                    for (int x = xa; x <= xb; ++x)
                        if (!visit(x, cz + k))
                            return;
            }
        }
    }
    for (int b : m_DynExtras)
        if (!(B.flags[b] & kBodyInGrid) && !testBody(b))
            return;

    // Everything else.
    const Colliders& C = m_Colliders;
    auto testCollider = [&](int c) -> bool {
        if (m_Stamp[static_cast<std::size_t>(c)] == m_StampValue)
            return true;
        m_Stamp[static_cast<std::size_t>(c)] = m_StampValue;
        const uint8_t f = C.flags[c];
        if (!(f & kColAlive) || c == q.self || (!q.triggers && (f & kColTrigger)))
            return true;
        const int layer = synced ? C.layer[c] : C.object[c]->layer();
        if (!((q.mask >> layer) & 1u))
            return true;
        const Vector3& lo = C.lo[c];
        const Vector3& hi = C.hi[c];
        if (lo.x > q.hi.x || hi.x < q.lo.x || lo.y > q.hi.y || hi.y < q.lo.y || lo.z > q.hi.z || hi.z < q.lo.z)
            return true;
        bool hit;
        if (C.shape[c] == ColliderShape::Sphere)
        {
            const float r = C.half[c].x;
            if (q.box)
                hit = SphereOverlapsObb(C.center[c], r, q.obb);
            else
            {
                const Vector3 d = C.center[c] - q.c;
                const float rs = q.r + r;
                hit = glm::dot(d, d) <= rs * rs;
            }
        }
        else
        {
            const Obb box{C.center[c], C.axisX[c], C.axisY[c], C.axisZ[c], C.half[c]};
            hit = q.box ? ObbOverlapsObb(q.obb, box) : SphereOverlapsObb(q.c, q.r, box);
        }
        if (!hit)
            return true;
        return sink(C.owner[c], C.body[c], C.serial[c]);
    };
    NextStamp();
    bool go = true;
    auto gridCell = [&](int c) {
        if (go && (C.flags[c] & kColInGrid))
            go = testCollider(c);
    };
    ForStaticCells(q.lo, q.hi, gridCell);
    for (std::size_t i = 0; go && i < m_Static.oversize.size(); ++i)
        go = testCollider(m_Static.oversize[i]);
    for (std::size_t i = 0; go && i < m_StaticExtras.size(); ++i)
    {
        const int c = m_StaticExtras[i];
        if (!(C.flags[c] & kColInGrid))
            go = testCollider(c);
    }
}

namespace
{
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

PhysicsWorld::Query PhysicsWorld::SphereQuery(const Vector3& p, float r, uint32_t mask, QueryTriggerInteraction t)
{
    Query q;
    q.box = false;
    q.c = p;
    q.r = std::fabs(r);
    q.lo = p - Vector3(q.r);
    q.hi = p + Vector3(q.r);
    q.mask = mask;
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
    if (results.empty())
        return 0;
    EnsureQueryReady();
    BufferSink<std::span<Collider*>> sink{results};
    RunQuery(SphereQuery(p, r, mask, t), sink);
    return sink.count;
}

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
