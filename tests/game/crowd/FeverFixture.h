#pragma once
// The shooter fixture plus fever on the shooter's object, fed by the fixture's two crowds.

#include "ShooterFixture.h"

#include "game/crowd/PlayerFever.h"

#include <vector>

class FeverFixture : public ShooterFixture
{
protected:
    using ChargeType = PlayerFever::FeverChargeType;

    void SetUp() override
    {
        ShooterFixture::SetUp();
        AddFever(ChargeType::KILLS, 10);
    }

    // Replaces the fever component (it subscribes its source when it wakes).
    void AddFever(ChargeType type, int32_t capacity)
    {
        if (fever)
            scene().DestroyImmediate(fever);
        scene().SuspendLifecycle();
        fever = player->gameObject()->AddComponent<PlayerFever>();
        fever->m_ChargeType = type;
        fever->m_RequiredCharge = capacity;
        fever->m_OpponentCC = enemies;
        scene().ResumeLifecycle();
        fills.clear();
        fever->OnUpdateCharge.Add([this](float fill) { fills.push_back(fill); });
        fever->OnEnableFever.Add([this] { ++enables; });
        fever->OnTriggerFeverBehaviour.Add([this] { ++triggers; });
        fever->OnResetState.Add([this] { ++resets; });
    }

    // One event of the kind `type` counts: an enemy death, a shot that spawned units, a clone.
    void Point(ChargeType type)
    {
        switch (type)
        {
        case ChargeType::KILLS:
            Enemy({0, 0.5f, 20})->Die();
            break;
        case ChargeType::SHOOT:
            player->OnFire.Invoke();
            break;
        case ChargeType::MULTIPLY:
            allies->AddUnit(Ally({0, 0.5f, 5}));
            break;
        }
    }

    int BigUnits() const
    {
        int n = 0;
        for (int i = 0; i < allies->CurrentUnitCount(); ++i)
            n += allies->Storage().GetUnit(i)->m_PoolObject->PoolType() == prefabs.m_BigAllyUnitPool.get() ? 1 : 0;
        return n;
    }

    PlayerFever* fever = nullptr;
    std::vector<float> fills;
    int enables = 0, triggers = 0, resets = 0;
};
