#include "game/economy/Multiplier.h"

void Multiplier::DescribeFields(engine::TypeBuilder<Multiplier>& t)
{
    t.Field("m_MultiplierAmount", &Multiplier::m_MultiplierAmount, {0, 100});
    t.Field("m_Weight", &Multiplier::m_Weight);
    t.Validate([](const Multiplier& m, engine::Validation& v) {
        // The winner is paid base × (amount − 1) on top of the base already paid: an amount below 1
        // would take back coins the player was just given.
        if (m.m_MultiplierAmount < 1)
            v.Fault("/m_MultiplierAmount", "a reward multiplier of " + std::to_string(m.m_MultiplierAmount),
                    "a whole factor of 1 or more");
        if (m.m_Weight < 0)
            v.Fault("/m_Weight", "a negative weight (" + std::to_string(m.m_Weight) + ")", "a weight of 0 or more");
    });
}
VARNOCK_REGISTER_RECORD(Multiplier, "Multiplier");
