#pragma once
// AttackableVisual: a stepped visual that sinks as life drops — a stack whose parent is moved down
// one marker (or more) per hit, never up, so that a tower or a breakable block shows at a glance
// how much of it is left. With n markers and life l of max m, the step reached is
// n − ceil(l / m × n); each new step is reached by a move of m_MoveTime seconds. At zero life the
// step is n, past the last marker: the last move is the one to step n − 1.
//
// The life comes from an Attackable (a spawner's health), or, when none is set, from a breakable
// obstacle (its health and starting health), whose hits sink the visual the same way.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <vector>

class Attackable;
class AttackableObstacle;

class AttackableVisual : public engine::Component
{
public:
    VARNOCK_FIELDS(AttackableVisual);

    // ---- tunable ----
    float m_MoveTime = 0.3f;
    engine::Ease m_MoveEase = engine::Ease::OutQuad;
    engine::Ref<Attackable> m_Attackable;
    engine::Ref<AttackableObstacle> m_Obstacle;
    // The object moved down, and the step markers among its children, from the top state (0) down.
    engine::Ref<engine::Transform> m_StepsParent;
    std::vector<engine::Ref<engine::Transform>> m_Steps;

    bool ReceivesFrameCalls() const override { return false; }
    void Awake() override;
    void OnDestroy() override;

    void OnTakenDamage(int32_t _Damage);

    int32_t LastStep() const { return m_LastStep; }
    const engine::Tween& MoveDownTween() const { return m_MoveDownTween; }

private:
    engine::Tween m_MoveDownTween;
    int32_t m_LastStep = 0;
    engine::Ref<Attackable> m_SubscribedAttackable;
    engine::Ref<AttackableObstacle> m_SubscribedObstacle;
};
