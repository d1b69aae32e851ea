/*
 * Moves the live targets among the poses they already hold, so the set of occupied places stays
 * the same. Shuffle records every pose into two parallel lists, mixes the lists that are switched
 * on and hands the entries back in target order. Both lists are members refilled on each run, so
 * nothing carries over between shuffles.
 */
#include "game/interactables/TransformShuffle.h"

#include "game/foundation/ExtensionMethodsList.h"

void TransformShuffle::DescribeFields(engine::TypeBuilder<TransformShuffle>& t)
{
    t.Field("m_Targets", &TransformShuffle::m_Targets);
    t.Field("m_ShuffleOnEnable", &TransformShuffle::m_ShuffleOnEnable);
    t.Field("m_ShufflePosition", &TransformShuffle::m_ShufflePosition);
    t.Field("m_ShuffleRotation", &TransformShuffle::m_ShuffleRotation);
}
VARNOCK_REGISTER_COMPONENT(TransformShuffle, "TransformShuffle");

void TransformShuffle::OnEnable()
{
    if (m_ShuffleOnEnable)
        Shuffle();
}

void TransformShuffle::Shuffle()
{
    // 1.
    if (m_Targets.empty())
        return;
    // 2.
    m_Positions.clear();
    m_Rotations.clear();
    for (const engine::Ref<engine::Transform>& target : m_Targets)
        if (engine::Transform* t = target.Get())
        {
            // Both lists are filled even when only one is shuffled; the unshuffled one gives each
            // target its own value back.
            m_Positions.push_back(t->position());
            m_Rotations.push_back(t->rotation());
        }
    // 3.
    if (m_ShufflePosition)
        ExtensionMethodsList::Shuffle(m_Positions);
    if (m_ShuffleRotation)
        ExtensionMethodsList::Shuffle(m_Rotations);
    // 4.
    std::size_t k = 0;
    for (const engine::Ref<engine::Transform>& target : m_Targets)
        if (engine::Transform* t = target.Get())
        {
            // k counts live targets only, matching how the lists were filled: with targets A,
            // empty, C the lists hold two entries, and C takes entry 1, not 2.
            t->SetPositionAndRotation(m_Positions[k], m_Rotations[k]);
            ++k;
        }
}
