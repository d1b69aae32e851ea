#pragma once
// GateMultiplierShuffle: deals the multipliers of a set of gates out again in a random order, so
// that a chunk authored with x2 on the left and x10 on the right does not always play that way.
// It runs when the component starts, after every gate has set its start multiplier.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <cstdint>
#include <span>
#include <vector>

class Gate;

class GateMultiplierShuffle : public engine::Component
{
public:
    VARNOCK_FIELDS(GateMultiplierShuffle);

    // ---- tunable ----
    std::vector<engine::Ref<Gate>> m_Gates;
    bool m_ShuffleOnEnable = true;

    void Start() override;

    // Collects the gates' multipliers in order, shuffles them (ExtensionMethodsList.Shuffle) and
    // gives gate i the i-th value. Without gates it does nothing.
    void ShuffleMultipliers();
    void SetGates(std::span<const engine::Ref<Gate>> _Gates);

private:
    std::vector<uint32_t> m_Multipliers; // reused by every shuffle
};
