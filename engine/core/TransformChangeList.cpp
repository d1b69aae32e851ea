/*
 * Counts watches and keeps each transform's m_ChangeListed flag in step with its presence in
 * m_Changed, so that membership is tested without a search.
 */
#include "engine/core/TransformChangeList.h"

#include <algorithm>

namespace engine
{
TransformChangeList::~TransformChangeList()
{
    for (Transform* t : m_Changed)
        t->m_ChangeListed = false;
}

bool TransformChangeList::Watch(Transform* t)
{
    if (t->m_ChangeList && t->m_ChangeList != this)
        return false;
    if (t->m_ChangeWatches++ == 0)
    {
        t->m_ChangeList = this;
        t->m_ChangeListed = false;
        // Counts transforms, not watches, as m_Changed holds each at most once; a third transform
        // that finds a capacity of 2 reserves 6.
        ++m_Watched;
        // Room for every watched transform, so Transform::Invalidate never allocates.
        if (m_Changed.capacity() < static_cast<std::size_t>(m_Watched))
            m_Changed.reserve(static_cast<std::size_t>(m_Watched) * 2);
    }
    return true;
}

void TransformChangeList::Unwatch(Transform* t)
{
    if (t->m_ChangeList != this || t->m_ChangeWatches == 0)
        return;
    if (--t->m_ChangeWatches > 0)
        return;
    Remove(t);
    t->m_ChangeList = nullptr;
    --m_Watched;
}

void TransformChangeList::Clear()
{
    for (Transform* t : m_Changed)
        t->m_ChangeListed = false;
    m_Changed.clear();
}

void TransformChangeList::Remove(Transform* t)
{
    if (!t->m_ChangeListed)
        return;
    t->m_ChangeListed = false;
    // Erasing in place, rather than swapping with the last, keeps the order of first change that
    // Changed() promises.
    auto it = std::find(m_Changed.begin(), m_Changed.end(), t);
    if (it != m_Changed.end())
        m_Changed.erase(it);
}
} // namespace engine
