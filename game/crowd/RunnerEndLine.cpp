#include "game/crowd/RunnerEndLine.h"

#include "engine/physics/Physics.h"
#include "game/crowd/PlayerTransporter.h"

void RunnerEndLine::OnEnable()
{
    m_Flag = false;
}

void RunnerEndLine::OnTriggerEnter(engine::Collider* other)
{
    if (m_Flag)
        return;
    const PlayerTransporter* carrier = other->GetComponentInParent<PlayerTransporter>();
    if (!carrier || !IsInCarriersArena(*carrier))
        return;
    m_Flag = true;
    onCrossed.Invoke();
}

bool RunnerEndLine::IsInCarriersArena(const PlayerTransporter& carrier) const
{
    (void)carrier;
    return true;
}

void RunnerEndLine::DescribeFields(engine::TypeBuilder<RunnerEndLine>&) {}
VARNOCK_REGISTER_COMPONENT(RunnerEndLine, "RunnerEndLine");
