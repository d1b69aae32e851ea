#include "TouchPointer.h"

#include <algorithm>

namespace varnock::web
{
TouchPointer::Finger* TouchPointer::Find(long id)
{
    for (Finger& f : m_Fingers)
        if (f.id == id)
            return &f;
    return nullptr;
}

const TouchPointer::Finger* TouchPointer::Newest() const
{
    for (auto it = m_Fingers.rbegin(); it != m_Fingers.rend(); ++it)
        if (it->inPress)
            return &*it;
    return nullptr;
}

void TouchPointer::FingerDown(long id, engine::Vector2 position)
{
    if (Find(id) != nullptr)
        return; // a repeated start for a finger already down (the browser does not send these)
    // A finger landing while every remaining finger is left over from an ended press starts a
    // new press; those left-over fingers stay ignored.
    m_Fingers.push_back({id, true});
    m_Pressed = true;
    m_Position = position;
    if (m_Listener.down)
        m_Listener.down(position);
}

void TouchPointer::FingerMove(long id, engine::Vector2 position)
{
    const Finger* newest = Newest();
    if (!m_Pressed || newest == nullptr || newest->id != id)
        return;
    m_Position = position;
    if (m_Listener.move)
        m_Listener.move(position);
}

void TouchPointer::FingerUp(long id, engine::Vector2 position)
{
    Finger* finger = Find(id);
    if (finger == nullptr)
        return;
    const bool endsPress = m_Pressed && finger->inPress;
    std::erase_if(m_Fingers, [id](const Finger& f) { return f.id == id; });
    if (!endsPress)
        return;
    // The first lift ends the press for every finger in it.
    for (Finger& f : m_Fingers)
        f.inPress = false;
    m_Pressed = false;
    m_Position = position;
    if (m_Listener.up)
        m_Listener.up(position);
}
} // namespace varnock::web
