// PhysicsWorld's triggers: the overlaps of every trigger collider after the step, the pairs new
// since the previous step as enter events, and their delivery in a fixed order.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/PhysicsWorldInternal.h"

#include <algorithm>
#include <cmath>

namespace engine
{
using namespace physics_detail;

namespace
{
// Handlers on self's own object run first, then those on its rigidbody's object when that is a
// different one, so a trigger on a child also reaches the body's components.
void Deliver(Collider* self, Collider* other)
{
    GameObject* g = self->gameObject();
    auto callAll = [other](GameObject* obj) {
        const auto& list = obj->Components();
        // The size is read again on each pass and empty entries are skipped, so the walk does not
        // rely on iterators staying valid while handlers run.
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

// Queries with the shape of each live trigger, turns the hits into keyed pairs, and merges those
// with the previous step's pairs to find the new ones. Only enters are queued; a pair that ended
// just drops out.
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
            // The lower serial goes in the high half, so a pair has one key whichever side found
            // it: serials 7 and 3 give 3 << 32 | 7 both ways.
            const bool selfFirst = serial < otherSerial;
            const uint64_t key = selfFirst ? (uint64_t(serial) << 32 | otherSerial) : (uint64_t(otherSerial) << 32 | serial);
            m_Candidates.push_back({key, selfFirst ? self : other, selfFirst ? other : self});
            return true;
        };
        RunQuery(q, sink);
    }
    // Sorting puts both finds of a pair side by side and makes the event order independent of the
    // query order.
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
        // Both lists ascend, so old only moves forward. With previous keys {3, 9} and current {3,
        // 5, 5, 9}, only 5 queues an event, once.
        while (old < m_TriggerPairs.size() && m_TriggerPairs[old] < key)
            ++old;
        if (old < m_TriggerPairs.size() && m_TriggerPairs[old] == key)
            continue;
        m_Events.push_back({m_Candidates[i].a, m_Candidates[i].b});
    }
    // Continuing pairs are stored too, which keeps them silent next step; a pair that parts and
    // meets again raises a new event.
    m_TriggerPairs.swap(m_NewTriggerPairs);
}

void PhysicsWorld::DispatchEvents()
{
    // Swapped out first, so events queued while handlers run wait for the next call instead of
    // changing the list being walked.
    m_Dispatching.swap(m_Events);
    m_Events.clear();
    for (const TriggerEvent& e : m_Dispatching)
    {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b)
            continue;
        Deliver(a, b);
        // The first delivery may have destroyed either collider, so both handles are resolved
        // again.
        a = e.a.Get();
        b = e.b.Get();
        if (a && b)
            Deliver(b, a);
    }
    m_Dispatching.clear();
}
} // namespace engine
