/*
 * Settles the centre, its own transform by default, and gathers the opponent spawners below the
 * marker when it wakes.
 */
#include "game/level/LevelDesignStepBase.h"

#include "game/level/OpponentGathering.h"

void LevelDesignStepBase::DescribeFields(engine::TypeBuilder<LevelDesignStepBase>& t)
{
    t.Field("m_Center", &LevelDesignStepBase::m_Center);
}
VARNOCK_REGISTER_COMPONENT(LevelDesignStepBase, "LevelDesignStepBase");

void LevelDesignStepBase::Awake()
{
    if (!m_Center)
        m_Center = transform();
    LevelOpponents::Gather(*gameObject(), Opponents);
}
