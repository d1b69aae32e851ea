#pragma once
// EventTrigger: calls back on the pointer events that reach its object, one list of callbacks per
// event type. Like a Button it takes every press that hits its object, even without a
// PointerDown entry; a PointerUp entry then hears the release of that press wherever it ends.
//
// Presses reach an object through a ray target (EventSystem): give the trigger's object a Graphic
// — a fully transparent Image is enough for an invisible touch area.
//
// Entries are runtime subscriptions: copying the component (Instantiate) copies none, as with
// Event.

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine
{
enum class EventTriggerType
{
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Drag,
};

class EventTrigger final : public Component,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IDragHandler
{
    VARNOCK_FIELDS(EventTrigger);

public:
    using Callback = std::function<void(const PointerEventData&)>;

    EventTrigger() = default;
    EventTrigger(const EventTrigger& other) : Component(other) {}

    bool ReceivesFrameCalls() const override { return false; }
    void Awake() override;

    // Callbacks of one type run in the order they were added. Adding during a callback is safe:
    // the new entry first runs at the next event.
    void AddEntry(EventTriggerType type, Callback callback);
    void ClearEntries() { m_Entries.clear(); }
    int EntryCount() const { return static_cast<int>(m_Entries.size()); }

    void OnPointerDown(const PointerEventData& eventData) override { Raise(EventTriggerType::PointerDown, eventData); }
    void OnPointerUp(const PointerEventData& eventData) override { Raise(EventTriggerType::PointerUp, eventData); }
    void OnPointerClick(const PointerEventData& eventData) override { Raise(EventTriggerType::PointerClick, eventData); }
    void OnPointerEnter(const PointerEventData& eventData) override { Raise(EventTriggerType::PointerEnter, eventData); }
    void OnPointerExit(const PointerEventData& eventData) override { Raise(EventTriggerType::PointerExit, eventData); }
    void OnDrag(const PointerEventData& eventData) override { Raise(EventTriggerType::Drag, eventData); }

private:
    struct Entry
    {
        EventTriggerType type;
        std::shared_ptr<Callback> callback; // shared, so raising copies nothing heavy
    };
    void Raise(EventTriggerType type, const PointerEventData& eventData);

    std::vector<Entry> m_Entries;
};
} // namespace engine
