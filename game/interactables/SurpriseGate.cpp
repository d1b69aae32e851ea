/*
 * Picks one effector out of a weighted list in advance and brings it into play on the first touch.
 * OnEnable does the hiding and the draw, and stores the result in m_SelectedEffector; ApplyEffect
 * only passes the touching unit to EnableRandomGate, which consumes that result. IsTriggered
 * separates the two phases and is cleared only by enabling the gate again.
 */
#include "game/interactables/SurpriseGate.h"

#include "engine/math/Random.h"
#include "engine/physics/Physics.h"

#include <string>

void SurpriseGate::OnEnable()
{
    // 1.
    if (engine::Collider* collider = m_Collider.Get())
        collider->SetEnabled(true);
    IsTriggered = false;
    if (engine::GameObject* visual = m_SurpriseGateVisual.Get())
        visual->SetActive(true);
    m_Weights.clear();
    for (const WeightedGate& candidate : m_Gates)
    {
        // Also hides the candidate that an earlier round revealed.
        if (Effector* effector = candidate.m_Effector.Get())
            effector->gameObject()->SetActive(false);
        // Pushed even for a candidate without an effector, so that an index into m_Weights is also
        // an index into m_Gates.
        m_Weights.push_back(candidate.m_Weight);
    }
    randomGateIndex = GetRandomWeightedIndex(m_Weights);
    m_SelectedEffector = randomGateIndex >= 0 ? m_Gates[static_cast<std::size_t>(randomGateIndex)].m_Effector : nullptr;
}

void SurpriseGate::ApplyEffect(Unit* _Unit)
{
    // 2.
    EnableRandomGate(_Unit);
}

void SurpriseGate::EnableRandomGate(Unit* _Unit)
{
    // Without a candidate there is nothing to reveal: the "?" stays.
    Effector* selected = m_SelectedEffector.Get();
    // Later touches end here, so the effect is passed on once per enabling.
    if (IsTriggered || !selected)
        return;
    selected->gameObject()->SetActive(true);
    selected->ApplyEffect(_Unit);
    if (engine::Collider* collider = m_Collider.Get())
        collider->SetEnabled(false);
    IsTriggered = true;
    if (engine::GameObject* visual = m_SurpriseGateVisual.Get())
        visual->SetActive(false);
}

// Walks the list, giving each entry its share of the weight still left. With 2, 3 and 5 the first
// wins 2 of 10; the second then wins 3 of the remaining 8, which is 3 of 10 overall; the last
// takes what is left. Weights must not be negative and their sum must fit in 32 bits, which the
// validation below checks for content.
int32_t SurpriseGate::GetRandomWeightedIndex(std::span<const int32_t> weights)
{
    const int32_t count = static_cast<int32_t>(weights.size());
    if (count == 0)
        return -1;
    int32_t total = 0;
    for (int32_t w : weights)
        total += w;
    int32_t i = 0;
    for (; i < count - 1; ++i)
    {
        // When only zero weights remain there is no range to draw from; 0 is then not below a
        // weight of 0, so the walk goes on to the last entry.
        const int32_t a = total > 0 ? engine::Random::Range(0, total) : 0;
        if (a < weights[static_cast<std::size_t>(i)])
            return i;
        // Keeps total equal to the sum of the weights after i, which the next draw relies on.
        total -= weights[static_cast<std::size_t>(i)];
    }
    // The last entry needs no draw, as the loop stops before it.
    return i;
}

void SurpriseGate::DescribeFields(engine::TypeBuilder<SurpriseGate>& t)
{
    t.Base<Effector>();
    t.Field("m_Collider", &SurpriseGate::m_Collider);
    t.Field("m_SurpriseGateVisual", &SurpriseGate::m_SurpriseGateVisual);
    t.Field("m_Gates", &SurpriseGate::m_Gates);
    t.Validate([](const SurpriseGate& g, engine::Validation& v) {
        RequireQueryShape(g, v);
        if (g.m_Gates.empty())
        {
            v.Fault("/m_Gates", "a surprise gate without candidates, which could reveal nothing",
                    "at least one {\"m_Weight\", \"m_Effector\"} candidate");
            return;
        }
        // Summed in 64 bits so that a sum too large for the 32-bit total of the draw can be seen
        // here instead of wrapping.
        int64_t total = 0;
        for (std::size_t i = 0; i < g.m_Gates.size(); ++i)
        {
            const WeightedGate& candidate = g.m_Gates[i];
            const std::string at = "/m_Gates/" + std::to_string(i);
            if (candidate.m_Weight < 0)
                v.Fault(at + "/m_Weight", "a negative weight", "a weight of 0 or more");
            else
                total += candidate.m_Weight;
            if (!candidate.m_Effector)
                v.Fault(at + "/m_Effector", "a candidate without its effector",
                        "a reference to the Gate (or other effector) it reveals ({\"component\": id})");
            else if (candidate.m_Effector.Get() == &g)
                v.Fault(at + "/m_Effector", "a surprise gate that reveals itself", "another effector of the chunk");
        }
        if (total == 0)
            v.Fault("/m_Gates", "a surprise gate whose candidates all weigh 0, so the draw means nothing",
                    "at least one weight above 0");
        else if (total > INT32_MAX)
            v.Fault("/m_Gates", "weights that add up past 2147483647", "smaller weights");
    });
}
VARNOCK_REGISTER_COMPONENT(SurpriseGate, "SurpriseGate");
