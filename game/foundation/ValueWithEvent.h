#pragma once
// ValueWithEvent<T>: one value that tells its listeners every time it is written.
//
// SetValue stores the value first and then calls every listener in subscription order, each time,
// also when the new value equals the old one; a listener that reads Value() sees the new value.

#include "engine/event/Event.h"

#include <utility>

template <class T>
class ValueWithEvent
{
public:
    ValueWithEvent() = default;
    explicit ValueWithEvent(T value) : m_Value(std::move(value)) {}

    engine::Event<T> OnValueChanged;

    const T& Value() const { return m_Value; }
    void SetValue(T value)
    {
        m_Value = std::move(value);
        OnValueChanged.Invoke(m_Value);
    }

private:
    T m_Value{};
};
