#include "game/interactables/Pusher.h"

#include "game/crowd/Unit.h"
#include "game/interactables/PushableBlock.h"

void Pusher::Awake()
{
    if (!m_Unit)
        m_Unit = GetComponent<Unit>();
}

void Pusher::OnDisable()
{
    if (PushableBlock* block = CurrentPushableBlock.Get())
        block->RemovePusher(m_Unit.Get());
    // A unit taken from the pool again pushes nothing until a block enrols it.
    CurrentPushableBlock = nullptr;
}

void Pusher::DescribeFields(engine::TypeBuilder<Pusher>& t)
{
    t.Field("m_Unit", &Pusher::m_Unit);
}
VARNOCK_REGISTER_COMPONENT(Pusher, "Pusher");
