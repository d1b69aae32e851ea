/*
 * Permutes the current multipliers among the live gates in m_Gates, so the set of values is kept
 * and only their places change. Start triggers it once if the flag is set; ShuffleMultipliers can
 * also be called directly.
 */
#include "game/interactables/GateMultiplierShuffle.h"

#include "game/foundation/ExtensionMethodsList.h"
#include "game/interactables/Gate.h"

#include <string>

void GateMultiplierShuffle::Start()
{
    if (m_ShuffleOnEnable)
        ShuffleMultipliers();
}

void GateMultiplierShuffle::ShuffleMultipliers()
{
    if (m_Gates.empty())
        return;
    // A gate destroyed since it was listed takes no part: its value would go to a live gate.
    m_Multipliers.clear();
    for (const engine::Ref<Gate>& gate : m_Gates)
        if (gate)
            m_Multipliers.push_back(gate->CurrentMultiplier());
    ExtensionMethodsList::Shuffle(m_Multipliers);
    // Advances only for live gates, matching the pass that collected the values. With gates x2,
    // destroyed, x10 the list is {2, 10}; shuffled to {10, 2}, the first gate gets 10 and the
    // third gets 2.
    std::size_t next = 0;
    for (const engine::Ref<Gate>& gate : m_Gates)
        if (Gate* g = gate.Get())
            g->SetMultiplier(m_Multipliers[next++]);
}

void GateMultiplierShuffle::SetGates(std::span<const engine::Ref<Gate>> _Gates)
{
    m_Gates.assign(_Gates.begin(), _Gates.end());
}

void GateMultiplierShuffle::DescribeFields(engine::TypeBuilder<GateMultiplierShuffle>& t)
{
    t.Field("m_Gates", &GateMultiplierShuffle::m_Gates);
    t.Field("m_ShuffleOnEnable", &GateMultiplierShuffle::m_ShuffleOnEnable);
    t.Validate([](const GateMultiplierShuffle& s, engine::Validation& v) {
        for (std::size_t i = 0; i < s.m_Gates.size(); ++i)
            if (!s.m_Gates[i])
                v.Fault("/m_Gates/" + std::to_string(i), "an empty gate in the shuffle",
                        "a reference to a Gate ({\"component\": id})");
    });
}
VARNOCK_REGISTER_COMPONENT(GateMultiplierShuffle, "GateMultiplierShuffle");
