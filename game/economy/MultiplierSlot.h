#pragma once
// MultiplierSlot: one symbol of the multiplier reel. Each record pairs an amount with the visual
// that stands for it; SetMultiplier shows the visual of that amount and hides the others (an
// amount without a record leaves the slot blank).

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <cstdint>
#include <vector>

class MultiplierSlot : public engine::Component
{
    VARNOCK_FIELDS(MultiplierSlot);

public:
    struct Object
    {
        VARNOCK_FIELDS(Object);

    public:
        int32_t m_Amount = 0;
        engine::Ref<engine::GameObject> m_Object;
    };

    std::vector<Object> m_Objects;

    void SetMultiplier(int32_t multiplier);
    // The amount last given (0 before any).
    int32_t Multiplier() const { return m_Multiplier; }
    bool ReceivesFrameCalls() const override { return false; }

private:
    int32_t m_Multiplier = 0;
};
