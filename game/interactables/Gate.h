#pragma once
// Gate: an effector that multiplies every unit passing through it. A gate of multiplier n turns
// one unit into n: the entering unit plus n − 1 copies from its crowd, one every m_SpawnDelai
// seconds, all placed where the entering unit was when it was multiplied. The unit and each copy
// get CONTINUOUS_TIME seconds of continuous collision detection, so that copies placed at one
// point do not tunnel through walls as the crowd pushes them apart.
//
// Copies carry the entering unit's last gate index, so they are never multiplied again by this
// gate or one before it. A copy is made only while the entering unit is still the same living
// unit: once it has died (and perhaps come back from its pool as a new unit) the remaining copies
// are not made, since a copy of a dead unit would have life 0 and could never die.
//
// A gate whose IsActive is switched off stops the copies it is making and multiplies no more
// (it still marks the units that pass).

#include "engine/assets/Assets.h"
#include "engine/event/Event.h"
#include "game/interactables/Effector.h"

#include <cstdint>
#include <vector>

namespace engine
{
class Text;
}

class Gate : public Effector
{
public:
    VARNOCK_FIELDS(Gate);

    // Seconds of continuous collision detection given to the unit and its copies.
    static constexpr float CONTINUOUS_TIME = 3.0f;

    // ---- tunable ----
    // Labels that show the multiplier ("x5").
    std::vector<engine::Ref<engine::Text>> m_MultiplierTexts;
    // Applied when the gate is created; at least 1.
    uint32_t m_StartMultiplier = 5;
    // Seconds between two copies.
    float m_SpawnDelai = 0.025f;

    // Raised whenever any gate multiplies a unit, with the unit and the gate's multiplier.
    static inline engine::Event<Unit*, int32_t> onUnitMultiply;

    bool ReceivesFrameCalls() const override { return false; }
    void Awake() override;

    uint32_t CurrentMultiplier() const { return m_CurrentMultiplier; }
    // Sets the multiplier and writes "x" and its number into every label. A multiplier below 1
    // is refused with a warning and changes nothing.
    void SetMultiplier(uint32_t _Multiplier);

    // Marks the unit; then, while IsActive, starts its copies and raises onUnitMultiply.
    void ApplyEffect(Unit* _Unit) override;
    // Switched off: the copies being made stop.
    void ChangeActiveState(bool _Active) override;

private:
    engine::Routine SpawnUnits(engine::Ref<Unit> _Unit);

    uint32_t m_CurrentMultiplier = 1;
};
