/*
 * Runs one timed wait per component and then clears the pooled object, provided it is still handed
 * out.
 */
#include "game/foundation/PoolFreeDelayer.h"

#include "game/foundation/PoolObject.h"

void PoolFreeDelayer::DescribeFields(engine::TypeBuilder<PoolFreeDelayer>& t)
{
    t.Field("poolId", &PoolFreeDelayer::poolId);
    t.Field("duration", &PoolFreeDelayer::duration);
    t.Field("startOnAwake", &PoolFreeDelayer::startOnAwake);
}
VARNOCK_REGISTER_COMPONENT(PoolFreeDelayer, "PoolFreeDelayer");

void PoolFreeDelayer::OnEnable()
{
    if (startOnAwake)
        StartDelayedFree();
}

void PoolFreeDelayer::StartDelayedFree()
{
    // The earlier wait is stopped first, so only one can be pending. With duration 1, a second
    // call at 0.6 s moves the return to 1.6 s.
    StopRoutine(m_Routine);
    m_Routine = StartRoutine(DelayedFree());
}

engine::Routine PoolFreeDelayer::DelayedFree()
{
    co_await engine::WaitForSeconds(duration);
    // Only a handed-out copy goes back; a copy already free (or never pooled) is left alone.
    if (PoolObject* poolObject = GetComponent<PoolObject>(); poolObject && !poolObject->IsInPool())
        poolObject->Clear();
}
