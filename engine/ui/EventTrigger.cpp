#include "engine/ui/EventTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
void EventTrigger::Awake() { RectTransform::Require(gameObject()); }

void EventTrigger::AddEntry(EventTriggerType type, Callback callback)
{
    m_Entries.push_back({type, std::make_shared<Callback>(std::move(callback))});
}

void EventTrigger::Raise(EventTriggerType type, const PointerEventData& eventData)
{
    if (!IsActiveAndEnabled())
        return;
    // By index and count: a callback may add entries (they wait for the next event).
    const std::size_t count = m_Entries.size();
    for (std::size_t i = 0; i < count && i < m_Entries.size(); ++i)
        if (m_Entries[i].type == type && m_Entries[i].callback && *m_Entries[i].callback)
        {
            // Held while it runs: the callback may add or clear entries and so move the list.
            std::shared_ptr<Callback> callback = m_Entries[i].callback;
            (*callback)(eventData);
        }
}

void EventTrigger::DescribeFields(TypeBuilder<EventTrigger>&) {} // entries are added by code
VARNOCK_REGISTER_COMPONENT(EventTrigger, "EventTrigger");
} // namespace engine
