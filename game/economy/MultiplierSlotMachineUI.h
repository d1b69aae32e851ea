#pragma once
// MultiplierSlotMachineUI: the success screen's reel of multiplier symbols. It holds each
// multiplier of a list as often as its weight times m_WeightMultiplier, in a random order, with
// the drawn multiplier second to last, scrolls the strip along m_AnimationCurve over m_Duration
// and stops with the drawn multiplier at the strip's rest position.
//
// The strip is m_Slot's parent, a layout group that stacks its slots; its rest position is where
// it stands at the first play, so the viewport is authored around it. Slots are made from m_Slot
// on demand and never destroyed: a shorter reel parks the spare ones under an inactive
// "DisabledSlots" beside the strip.
//
// A duration of 0 or less stops the reel on the drawn multiplier at once (the scroll would divide
// by it); the completion callback still arrives, from the play call itself.
//
// The reel is heard: onAnyReelTick is raised in each frame a multiplier passes the window (one a
// frame however fast the strip runs, and none for the landing itself), then onAnyReelStop once,
// as it lands, before the completion callback. A scroll cut short by a new play does not land.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/event/Event.h"
#include "engine/math/AnimationCurve.h"
#include "game/economy/Multiplier.h"

#include <cstdint>
#include <functional>
#include <vector>

class MultiplierSlot;
class RandomMultiplier;

class MultiplierSlotMachineUI : public engine::Component
{
    VARNOCK_FIELDS(MultiplierSlotMachineUI);

public:
    using AnimationComplete = std::function<void(Multiplier)>;

    float m_Duration = 1.0f;
    engine::AnimationCurve m_AnimationCurve;
    int32_t m_WeightMultiplier = 1;
    engine::Ref<MultiplierSlot> m_Slot;
    engine::Ref<RandomMultiplier> m_DefaultRandomMultiplier;

    // Raised by every reel (the game's sounds listen here).
    static inline engine::Event<> onAnyReelTick;
    static inline engine::Event<> onAnyReelStop;

    // Draws from m_DefaultRandomMultiplier, starts the scroll towards it and returns it at once.
    Multiplier Play(AnimationComplete onAnimationComplete = nullptr);
    // Starts the scroll towards `selectedMultiplier`, the reel filled from `randomMultiplier`.
    void Play(Multiplier selectedMultiplier, const RandomMultiplier& randomMultiplier,
              AnimationComplete onAnimationComplete);

    // Every slot made so far, in display order after a play (visible ones first).
    const std::vector<engine::Ref<MultiplierSlot>>& Slots() const { return m_Slots; }
    engine::Transform* SlotParent() const { return m_SlotParent.Get(); }
    engine::Transform* DisabledSlotsParent() const { return m_DisabledSlotsParent.Get(); }
    bool IsScrolling() const { return m_Scroll.IsValid(); }

private:
    void Initialize();
    engine::Routine Scroll(Multiplier selected, std::vector<Multiplier> list, AnimationComplete onAnimationComplete);
    void Place(const engine::Vector3& position);

    std::vector<engine::Ref<MultiplierSlot>> m_Slots;
    std::vector<int32_t> m_Multipliers;
    engine::Ref<engine::Transform> m_SlotParent;
    engine::Ref<engine::Transform> m_DisabledSlotsParent;
    engine::Vector3 m_InitialParentPosition{0.0f};
    bool m_IsInitialized = false;
    engine::RoutineHandle m_Scroll;
};
