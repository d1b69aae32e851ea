#include "game/flow/OOTBGameModeLoader.h"

namespace StarterKit
{
void OOTBGameModeLoader::ChangePhase(GamePhase gamePhase)
{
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
