#pragma once
// TransformChangeList: tells a system that keeps its own copy of world poses (the physics) which
// transforms moved, so it reads again only those instead of asking every transform every step.
//
// A watched transform appends itself to its list on the first change of its world pose (position,
// rotation, scale or parent; its own or an ancestor's) after each Clear(), so every transform is
// listed at most once. A transform has at most one list; watches are counted (one system may watch
// a transform for several reasons) and the transform leaves the list with the last Unwatch. A
// transform destroyed while listed removes itself from the list. Appending never allocates: the
// list keeps room for every transform it watches.

#include "engine/core/Transform.h"

#include <vector>

namespace engine
{
class TransformChangeList
{
public:
    TransformChangeList() = default;
    // Every transform still watched must have been unwatched first.
    ~TransformChangeList();
    TransformChangeList(const TransformChangeList&) = delete;
    TransformChangeList& operator=(const TransformChangeList&) = delete;

    // Counts one more watch of `t` by this list; false (and nothing changes) when another list
    // watches it already.
    bool Watch(Transform* t);
    // Takes back one watch; with the last one `t` leaves the list.
    void Unwatch(Transform* t);

    // The watched transforms whose world pose changed since the last Clear(), each once, in the
    // order they first changed.
    const std::vector<Transform*>& Changed() const { return m_Changed; }
    void Clear();

    // Runs `write`, a change of `t`'s pose by the system owning this list (its write-back of its
    // own results), without listing `t` itself; watched descendants it moves are listed as usual.
    template <class Fn>
    void WriteUnlisted(Transform* t, Fn&& write)
    {
        const bool listed = t->m_ChangeListed;
        t->m_ChangeListed = true;
        write();
        t->m_ChangeListed = listed;
    }

private:
    friend class Transform;
    void Remove(Transform* t);

    std::vector<Transform*> m_Changed;
    int m_Watched = 0; // transforms with at least one watch
};
} // namespace engine
