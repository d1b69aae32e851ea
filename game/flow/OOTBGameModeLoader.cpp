/*
 * Keeps the phase and sub-phase as plain fields and passes each change on to the receivers bound
 * to the matching event. The initial phase goes out through the same ChangePhase as later ones.
 */
#include "game/flow/OOTBGameModeLoader.h"

namespace StarterKit
{
void OOTBGameModeLoader::DescribeFields(engine::TypeBuilder<OOTBGameModeLoader>& t)
{
    t.Base<GameModeLoader>();
    t.Field("m_CurrentPhase", &OOTBGameModeLoader::m_CurrentPhase);
    t.Field("m_CurrentSubPhase", &OOTBGameModeLoader::m_CurrentSubPhase);
}
VARNOCK_REGISTER_COMPONENT(OOTBGameModeLoader, "OOTBGameModeLoader");

void OOTBGameModeLoader::ChangePhase(GamePhase gamePhase)
{
    // Stored before the broadcast, so a receiver that calls GetCurrentPhase already reads the new
    // phase.
    m_CurrentPhase = gamePhase;
    if (!m_OnGamePhaseChanged.IsEmpty())
        m_OnGamePhaseChanged.Invoke(gamePhase);
}

void OOTBGameModeLoader::ChangeSubPhase(GameSubPhase gameSubPhase)
{
    m_CurrentSubPhase = gameSubPhase;
    if (!m_OnGameSubPhaseChanged.IsEmpty())
        m_OnGameSubPhaseChanged.Invoke(gameSubPhase);
}

void OOTBGameModeLoader::Start()
{
    ChangePhase(m_CurrentPhase);
}
} // namespace StarterKit
