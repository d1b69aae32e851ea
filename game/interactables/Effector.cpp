#include "game/interactables/Effector.h"

// Only the unit's last gate index is touched here; the unit's header is the one place that names it.
#include "game/crowd/Unit.h"

void Effector::SetIsActive(bool _Active)
{
    if (_Active == m_IsActive)
        return;
    ChangeActiveState(_Active);
    m_IsActive = _Active;
}

void Effector::ApplyEffect(Unit* _Unit)
{
    _Unit->m_LastGateIndex = m_Index;
}
