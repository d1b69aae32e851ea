/*
 * Switches a scene object on or off at each announced phase, with one flag pairing the
 * subscription and its removal.
 */
#include "game/flow/GamePhaseListener.h"

#include "game/flow/GameMode.h"

namespace StarterKit
{
void GamePhaseListener::DescribeFields(engine::TypeBuilder<GamePhaseListener>& t)
{
    t.Field("m_GamePhase", &GamePhaseListener::m_GamePhase);
}
VARNOCK_REGISTER_COMPONENT(GamePhaseListener, "GamePhaseListener");

GamePhaseListener::~GamePhaseListener()
{
    Unsubscribe();
}

void GamePhaseListener::Initialize()
{
    if (m_IsInitialized)
        return;
    m_IsInitialized = true;
    GameMode::onGamePhaseChanged.Add(this, &GamePhaseListener::OnGamePhaseChanged);
}

// Hiding the object does not unsubscribe it, so a later matching phase can show it again.
void GamePhaseListener::OnGamePhaseChanged(GamePhase gamePhase)
{
    gameObject()->SetActive(gamePhase == m_GamePhase);
}

void GamePhaseListener::Unsubscribe()
{
    if (!m_IsInitialized)
        return;
    // Lets OnDestroy and the destructor both call this, with only the first removing the receiver.
    m_IsInitialized = false;
    GameMode::onGamePhaseChanged.Remove(this, &GamePhaseListener::OnGamePhaseChanged);
}
} // namespace StarterKit
