/*
 * Each sub-phase broadcast by GameMode shows or hides the object through one comparison, and
 * m_IsInitialized pairs a single Add with a single Remove.
 */
#include "game/flow/GameSubPhaseListener.h"

#include "game/flow/GameMode.h"

namespace StarterKit
{
void GameSubPhaseListener::DescribeFields(engine::TypeBuilder<GameSubPhaseListener>& t)
{
    t.Field("m_GameSubPhase", &GameSubPhaseListener::m_GameSubPhase);
}
VARNOCK_REGISTER_COMPONENT(GameSubPhaseListener, "GameSubPhaseListener");

GameSubPhaseListener::~GameSubPhaseListener()
{
    Unsubscribe();
}

void GameSubPhaseListener::Initialize()
{
    if (m_IsInitialized)
        return;
    m_IsInitialized = true;
    GameMode::onGameSubPhaseChanged.Add(this, &GameSubPhaseListener::OnGameSubPhaseChanged);
}

void GameSubPhaseListener::OnGameSubPhaseChanged(GameSubPhase gameSubPhase)
{
    // Hiding the object does not unsubscribe it, so a later broadcast of the matching sub-phase
    // still arrives and shows it again.
    gameObject()->SetActive(gameSubPhase == m_GameSubPhase);
}

void GameSubPhaseListener::Unsubscribe()
{
    if (!m_IsInitialized)
        return;
    // Cleared so that when OnDestroy has already run, the destructor's call returns before a
    // second Remove.
    m_IsInitialized = false;
    GameMode::onGameSubPhaseChanged.Remove(this, &GameSubPhaseListener::OnGameSubPhaseChanged);
}
} // namespace StarterKit
