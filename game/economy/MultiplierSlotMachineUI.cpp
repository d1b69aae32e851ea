/*
 * Runs the multiplier reel: a play settles the result first, then a coroutine builds the strip
 * around it and scrolls towards it. Both Play overloads call Initialize, which finds the strip,
 * records its rest position and creates the parking object; Scroll relies on all three. Scroll
 * deals out the amounts, lays the slots out, sorts m_Slots into display order and then measures
 * positions, each stage needing the one before. m_Slots persists between plays, while
 * m_Multipliers is refilled for each.
 */
#include "game/economy/MultiplierSlotMachineUI.h"

#include "game/economy/MultiplierSlot.h"
#include "game/economy/RandomMultiplier.h"

#include "engine/log/Log.h"
#include "engine/loop/Loop.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>

using namespace engine;

void MultiplierSlotMachineUI::DescribeFields(TypeBuilder<MultiplierSlotMachineUI>& t)
{
    t.Field("m_Duration", &MultiplierSlotMachineUI::m_Duration);
    t.Field("m_AnimationCurve", &MultiplierSlotMachineUI::m_AnimationCurve);
    t.Field("m_WeightMultiplier", &MultiplierSlotMachineUI::m_WeightMultiplier);
    t.Field("m_Slot", &MultiplierSlotMachineUI::m_Slot);
    t.Field("m_DefaultRandomMultiplier", &MultiplierSlotMachineUI::m_DefaultRandomMultiplier);
    t.Validate([](const MultiplierSlotMachineUI& reel, Validation& v) {
        if (!reel.m_Slot)
            v.Fault("/m_Slot", "no slot", "the reel's first slot, a MultiplierSlot under the moving strip");
        if (reel.m_WeightMultiplier < 0)
            v.Fault("/m_WeightMultiplier", "a negative weight multiplier", "0 or more copies per unit of weight");
    });
}
VARNOCK_REGISTER_COMPONENT(MultiplierSlotMachineUI, "MultiplierSlotMachineUI");

Multiplier MultiplierSlotMachineUI::Play(AnimationComplete onAnimationComplete)
{
    Initialize();
    RandomMultiplier* list = m_DefaultRandomMultiplier.Get();
    if (!list)
    {
        // Without a list the caller still gets an answer: the neutral multiplier is both returned
        // and handed to the callback, with no scroll and no reel events.
        Log::Warning("MultiplierSlotMachineUI on " + GetObjectName() + ": no default multiplier list to draw from");
        const Multiplier neutral = RandomMultiplier::NEUTRAL_MULTIPLIER;
        if (onAnimationComplete)
            onAnimationComplete(neutral);
        return neutral;
    }
    const Multiplier selected = list->SelectRandomMultiplier();
    Play(selected, *list, std::move(onAnimationComplete));
    return selected;
}

void MultiplierSlotMachineUI::Play(Multiplier selectedMultiplier, const RandomMultiplier& randomMultiplier,
                                   AnimationComplete onAnimationComplete)
{
    Initialize();
    // Two scrolls would move the same strip and refill the same slots, so the running one ends
    // first, without its callback.
    StopRoutine(m_Scroll);
    m_Scroll = StartRoutine(Scroll(selectedMultiplier, randomMultiplier.Multipliers(), std::move(onAnimationComplete)));
}

void MultiplierSlotMachineUI::Initialize()
{
    if (m_IsInitialized)
        return;
    // 1.
    m_IsInitialized = true;
    // 2.
    MultiplierSlot* slot = m_Slot.Get();
    Transform* strip = slot ? slot->transform()->parent() : nullptr;
    if (!strip)
        return;
    m_SlotParent = strip;
    // A reel shown this very frame has not been laid out yet: its rest position must be current.
    Canvas::ForceUpdateCanvases(gameObject()->GetScene());
    // Kept from the first play because a scroll moves the strip; reading it again later would
    // shift the whole reel.
    m_InitialParentPosition = strip->position();
    // 3. Inactive, so everything parked under it is hidden.
    GameObject* disabled = GameObject::Create("DisabledSlots", gameObject()->GetScene());
    RectTransform::Require(disabled);
    disabled->SetActive(false);
    disabled->transform()->SetParent(strip->parent(), false);
    disabled->transform()->SetLocalScale(Vector3(1.0f));
    disabled->transform()->SetLocalPosition(Vector3(0.0f));
    m_DisabledSlotsParent = disabled->transform();
}

void MultiplierSlotMachineUI::Place(const Vector3& position)
{
    if (Transform* strip = m_SlotParent.Get())
        strip->SetPosition(position);
}

Routine MultiplierSlotMachineUI::Scroll(Multiplier selected, std::vector<Multiplier> list,
                                        AnimationComplete onAnimationComplete)
{
    Transform* strip = m_SlotParent.Get();
    Transform* parked = m_DisabledSlotsParent.Get();
    if (!strip || !parked)
    {
        if (onAnimationComplete)
            onAnimationComplete(selected);
        m_Scroll = {};
        co_return;
    }
    // 1.
    if (m_Slots.empty())
        m_Slots.push_back(m_Slot);
    // 2. The selected slot stands for one copy of the selected amount.
    m_Multipliers.clear();
    // With m_WeightMultiplier 2, weight 3 for amount 2 and weight 1 for amount 5, drawing 5 leaves
    // six 2s and one 5 in the pool; the selected slot makes n = 8.
    for (const Multiplier& entry : list)
    {
        int32_t copies = entry.m_Weight * m_WeightMultiplier;
        if (entry.m_MultiplierAmount == selected.m_MultiplierAmount)
            copies -= 1;
        for (int32_t k = 0; k < copies; ++k)
            m_Multipliers.push_back(entry.m_MultiplierAmount);
    }
    const std::size_t n = 1 + m_Multipliers.size();
    // 3.
    while (m_Slots.size() < n)
    {
        GameObject* copy = Instantiate(m_Slot->gameObject(), strip);
        copy->transform()->SetAsLastSibling();
        m_Slots.push_back(copy->GetComponent<MultiplierSlot>());
    }
    // 4. A random permutation of the pool.
    for (std::size_t i = 1; i < n; ++i)
    {
        // The pool starts with n - 1 amounts and loses one per turn, so the last slot still finds
        // one and each copy is used once.
        const int index = Random::Range(0, static_cast<int>(m_Multipliers.size()));
        MultiplierSlot* slot = m_Slots[i].Get();
        slot->SetMultiplier(m_Multipliers[static_cast<std::size_t>(index)]);
        slot->transform()->SetParent(strip, false);
        slot->transform()->SetAsLastSibling();
        m_Multipliers.erase(m_Multipliers.begin() + index);
    }
    // 5.
    for (std::size_t i = n; i < m_Slots.size(); ++i)
        m_Slots[i]->transform()->SetParent(parked, false);
    // 6. The selected amount second to last.
    MultiplierSlot* selectedSlot = m_Slots[0].Get();
    // The pointer is held from here on because the sort below may move this slot to another index
    // of m_Slots.
    selectedSlot->SetMultiplier(selected.m_MultiplierAmount);
    selectedSlot->transform()->SetParent(strip, false);
    selectedSlot->transform()->SetSiblingIndex(std::max(0, strip->childCount() - 2));
    // 7.
    Place(m_InitialParentPosition);
    // Slot positions are measured below, so the layout must be brought up to date first, with the
    // strip at rest; otherwise they would describe the previous arrangement.
    if (RectTransform* rect = strip->gameObject()->GetComponent<RectTransform>())
        LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    Canvas::ForceUpdateCanvases(gameObject()->GetScene());
    // 8. Display order: visible slots by their place in the strip, parked ones after.
    std::stable_sort(m_Slots.begin(), m_Slots.end(), [strip](const Ref<MultiplierSlot>& a, const Ref<MultiplierSlot>& b) {
        const bool aShown = a->transform()->parent() == strip;
        const bool bShown = b->transform()->parent() == strip;
        if (aShown != bShown)
            return aShown;
        return aShown && a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex();
    });
    // 9.
    const Vector3 rest = m_InitialParentPosition;
    const Vector3 pA = m_Slots[std::min<std::size_t>(n - 1, 1)]->transform()->position();
    const Vector3 pS = selectedSlot->transform()->position();
    // The start puts the second displayed slot at the rest position and the end puts the selected
    // one there: end comes to 2 × rest - pS, and the slot's offset pS - rest brings it back to
    // rest. With 8 slots 100 apart and the selected one at index 6, the strip travels 500.
    const Vector3 start = rest + (rest - pA);
    const Vector3 end = start + (pA - pS);
    Place(start);
    // The slots stand one pitch apart; the strip runs `passes` pitches, the last one the landing.
    const float pitch = n > 1 ? Distance(m_Slots[1]->transform()->position(), m_Slots[0]->transform()->position()) : 0.0f;
    const float travel = Distance(end, start);
    // Rounded, not truncated, so that 499.99 / 100 still counts 5 passes.
    const int passes = pitch > 0.0f ? static_cast<int>(std::lround(travel / pitch)) : 0;
    int passed = 0;
    // 10. A reel without length stops at once rather than dividing by it.
    if (m_Duration > 0.0f)
    {
        for (float t = 0.0f; t <= m_Duration; t += Time::deltaTime())
        {
            const float f = Mathf::Clamp01(m_AnimationCurve.Evaluate(t / m_Duration));
            Place(start + (end - start) * f);
            // For 5 passes of 100, f = 0.5 gives 250 / 100 = 2, and the cap of passes - 1 stops
            // the count at 4, which keeps the landing silent. Since passed only grows, a curve
            // that swings back repeats no tick.
            const int now = pitch > 0.0f ? std::min(passes - 1, static_cast<int>(travel * f / pitch)) : 0;
            if (now > passed)
            {
                passed = now;
                onAnyReelTick.Invoke();
            }
            co_await NextFrame();
        }
    }
    else
        Place(end);
    // 11.
    m_Scroll = {};
    // The handle is cleared before this point because clearing it after the callback would wipe
    // the handle of a play started from there.
    onAnyReelStop.Invoke();
    if (onAnimationComplete)
        onAnimationComplete(selected);
}
