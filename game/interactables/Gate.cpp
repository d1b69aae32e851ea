/*
 * Keeps a multiplier with its text labels, and turns each unit handed to ApplyEffect into a timed
 * run of copies. ApplyEffect marks the unit through Effector, starts SpawnUnits and raises
 * onUnitMultiply without waiting for the copies. SpawnUnits then makes one copy per resume and
 * checks the unit again each time, while ChangeActiveState(false) ends every run still in
 * progress.
 */
#include "game/interactables/Gate.h"

#include "engine/ui/Text.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/Unit.h"

#include <string>

void Gate::Awake()
{
    // Going through SetMultiplier writes the labels too; a start value of 0 is refused there,
    // leaving the initial 1.
    SetMultiplier(m_StartMultiplier);
}

void Gate::SetMultiplier(uint32_t _Multiplier)
{
    if (_Multiplier < 1)
    {
        engine::Log::Warning("Gate.SetMultiplier: a multiplier of 0 would take units away; the gate keeps x" +
                                 std::to_string(m_CurrentMultiplier),
                             this);
        return;
    }
    m_CurrentMultiplier = _Multiplier;
    const std::string label = "x" + std::to_string(_Multiplier);
    for (const engine::Ref<engine::Text>& text : m_MultiplierTexts)
        if (engine::Text* t = text.Get())
            t->SetText(label);
}

void Gate::ApplyEffect(Unit* _Unit)
{
    // 1.
    Effector::ApplyEffect(_Unit);
    // 2.
    if (!IsActive())
        return;
    // 3. A routine needs its gate in play; the queries only find gates that are.
    if (IsActiveAndEnabled())
        StartRoutine(SpawnUnits(_Unit));
    // 4.
    onUnitMultiply.Invoke(_Unit, static_cast<int32_t>(m_CurrentMultiplier));
}

void Gate::ChangeActiveState(bool _Active)
{
    if (!_Active)
        StopAllRoutines();
}

engine::Routine Gate::SpawnUnits(engine::Ref<Unit> _Unit)
{
    // 1.
    Unit* unit = _Unit.Get();
    if (!unit)
        co_return;
    unit->SetToContinuous(CONTINUOUS_TIME);
    // Taken before the first wait, so later copies still appear here after the unit has moved on.
    const engine::Vector3 position = unit->Transform()->position();
    // Which life of the pooled unit entered: a unit that dies and is spawned again from its pool
    // is the same object with a later arming time.
    const float enteredArmedAt = unit->InitTime();

    // 2. The multiplier is read again before every copy.
    for (uint32_t i = 0; i + 1 < m_CurrentMultiplier; ++i)
    {
        // The reference is resolved again after every wait, because the unit may have been
        // destroyed or reused meanwhile.
        unit = _Unit.Get();
        if (!unit || !unit->IsAlive() || unit->InitTime() != enteredArmedAt)
            co_return;
        CrowdController* crowd = unit->m_CrowdController.Get();
        if (!crowd)
            co_return;
        // A null result still uses up one pass of the loop, so the run can end with fewer copies.
        // With a multiplier of 5, i goes from 0 to 3, giving at most four copies; with 1 the loop
        // never runs.
        if (Unit* copy = crowd->AddUnit(unit))
        {
            copy->SetToContinuous(CONTINUOUS_TIME);
            copy->Transform()->SetPosition(position);
        }
        co_await engine::WaitForSeconds(m_SpawnDelai);
    }
}

void Gate::DescribeFields(engine::TypeBuilder<Gate>& t)
{
    t.Base<Effector>();
    t.Field("m_MultiplierTexts", &Gate::m_MultiplierTexts);
    t.Field("m_StartMultiplier", &Gate::m_StartMultiplier, {0, 1000});
    t.Field("m_SpawnDelai", &Gate::m_SpawnDelai);
    t.Validate([](const Gate& g, engine::Validation& v) {
        RequireQueryShape(g, v);
        if (g.m_StartMultiplier < 1)
            v.Fault("/m_StartMultiplier", "a gate multiplier of 0, which would take units away",
                    "a multiplier of 1 or more (1 only marks the units)");
        // Written as a negated comparison so that NaN is refused as well.
        if (!(g.m_SpawnDelai >= 0.0f))
            v.Fault("/m_SpawnDelai", "a negative delay between copies", "0 or more seconds");
        for (std::size_t i = 0; i < g.m_MultiplierTexts.size(); ++i)
            if (!g.m_MultiplierTexts[i])
                v.Fault("/m_MultiplierTexts/" + std::to_string(i), "an empty multiplier label",
                        "a reference to a Text ({\"component\": id})");
    });
}
VARNOCK_REGISTER_COMPONENT(Gate, "Gate");
