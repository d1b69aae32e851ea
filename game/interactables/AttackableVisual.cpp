/*
 * Turns the remaining life of an attackable or obstacle into a step number and tweens the stack
 * down to that step's marker. Awake subscribes to one source's hit event, and each hit reads the
 * life left from that source rather than using the damage passed in. The last step reached is
 * remembered, so a hit that does not cross into a new step moves nothing.
 */
#include "game/interactables/AttackableVisual.h"

#include "engine/tween/Tweens.h"
#include "game/interactables/Attackable.h"
#include "game/interactables/AttackableObstacle.h"

#include <cmath>
#include <string>

void AttackableVisual::Awake()
{
    if (Attackable* attackable = m_Attackable.Get())
    {
        attackable->onTakenDamage.Add(this, &AttackableVisual::OnTakenDamage);
        // Kept apart from the tunable field, so that OnDestroy unsubscribes from the same object
        // even if the field has been changed since.
        m_SubscribedAttackable = attackable;
    }
    else if (AttackableObstacle* obstacle = m_Obstacle.Get())
    {
        obstacle->onTakenDamage.Add(this, &AttackableVisual::OnTakenDamage);
        m_SubscribedObstacle = obstacle;
    }
}

void AttackableVisual::OnDestroy()
{
    if (Attackable* attackable = m_SubscribedAttackable.Get())
        attackable->onTakenDamage.Remove(this, &AttackableVisual::OnTakenDamage);
    if (AttackableObstacle* obstacle = m_SubscribedObstacle.Get())
        obstacle->onTakenDamage.Remove(this, &AttackableVisual::OnTakenDamage);
    // Ends a move still under way, so that it does not outlive this component.
    m_MoveDownTween.Kill();
}

void AttackableVisual::OnTakenDamage(int32_t _Damage)
{
    (void)_Damage;
    int32_t life = 0;
    int32_t maxLife = 0;
    if (const Attackable* attackable = m_SubscribedAttackable.Get())
    {
        life = attackable->CurrentLife;
        maxLife = attackable->m_MaxLife;
    }
    else if (const AttackableObstacle* obstacle = m_SubscribedObstacle.Get())
    {
        life = obstacle->CurrentHealth();
        maxLife = obstacle->m_Health;
    }
    // Without a positive maximum (invulnerable, indestructible) there is no share of life left
    // to show.
    if (maxLife <= 0)
        return;
    const int32_t n = static_cast<int32_t>(m_Steps.size());
    // Rounding up keeps a step until its share of life is fully lost. With 4 markers and life 7 of
    // 10, 2.8 rounds up to 3 and the target is step 1; at full life the target is 0.
    const int32_t a = static_cast<int32_t>(std::ceil(static_cast<float>(life) / static_cast<float>(maxLife) *
                                                     static_cast<float>(n)));
    const int32_t target = n - a;
    // Life at or below 0 gives a target of n or more, which has no marker. An empty list stops
    // here too, before it is indexed.
    if (target <= m_LastStep || target >= n)
        return;
    engine::Transform* step = m_Steps[static_cast<std::size_t>(target)].Get();
    engine::Transform* parent = m_StepsParent.Get();
    if (!step || !parent)
        return;
    // A hit can arrive before the previous move has ended; only one tween may drive the height.
    m_MoveDownTween.Kill();
    // The marker's height in world units below where the stack stands (its own parent's height:
    // the arena need not be at height 0).
    const engine::Transform* stepParent = step->parent();
    const float scaleY = stepParent ? stepParent->lossyScale().y : 1.0f;
    const float base = parent->parent() ? parent->parent()->position().y : 0.0f;
    // Sinks the parent by the marker's scaled height, which brings the marker to the base. With
    // base 1, local height 2 and scale 1.5, the parent goes to 1 - 3 = -2.
    m_MoveDownTween = engine::Tweens::MoveY(parent, base - step->localPosition().y * scaleY, m_MoveTime)
                          .SetEase(m_MoveEase);
    // Stored only once a move has started, so a missing marker does not use up the step.
    m_LastStep = target;
}

void AttackableVisual::DescribeFields(engine::TypeBuilder<AttackableVisual>& t)
{
    t.Field("m_MoveTime", &AttackableVisual::m_MoveTime);
    t.Field("m_MoveEase", &AttackableVisual::m_MoveEase);
    t.Field("m_Attackable", &AttackableVisual::m_Attackable);
    t.Field("m_Obstacle", &AttackableVisual::m_Obstacle);
    t.Field("m_StepsParent", &AttackableVisual::m_StepsParent);
    t.Field("m_Steps", &AttackableVisual::m_Steps);
    t.Validate([](const AttackableVisual& a, engine::Validation& v) {
        if (!a.m_Attackable && !a.m_Obstacle)
            v.Fault("", "a stepped visual with no life to follow",
                    "\"m_Attackable\" (an Attackable) or \"m_Obstacle\" (an AttackableObstacle)");
        if (!a.m_StepsParent)
            v.Fault("/m_StepsParent", "a stepped visual with nothing to move",
                    "a reference to the transform that sinks ({\"object\": id})");
        // Written as a negation so that NaN is refused as well.
        if (!(a.m_MoveTime >= 0.0f))
            v.Fault("/m_MoveTime", "a negative move time", "0 or more seconds");
        for (std::size_t i = 0; i < a.m_Steps.size(); ++i)
        {
            const engine::Transform* step = a.m_Steps[i].Get();
            if (!step)
                v.Fault("/m_Steps/" + std::to_string(i), "an empty step marker", "a reference to a child transform");
            else if (a.m_StepsParent && step->parent() != a.m_StepsParent.Get())
                v.Fault("/m_Steps/" + std::to_string(i), "a step marker outside the object that sinks",
                        "a child of m_StepsParent");
        }
    });
}
VARNOCK_REGISTER_COMPONENT(AttackableVisual, "AttackableVisual");
