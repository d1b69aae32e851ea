/*
 * Runs the cycle of ready, playing and ended, and announces each change through static events. The
 * state is changed before the event is raised, so a listener that calls GetState sees the new one.
 */
#include "game/template/LevelManager.h"

#include "engine/log/Log.h"
#include "game/template/SaveManager.h"

void LevelManager::DescribeFields(engine::TypeBuilder<LevelManager>&) {}
VARNOCK_REGISTER_COMPONENT(LevelManager, "LevelManager");

void LevelManager::Awake()
{
    if (s_Instance.Get() && s_Instance.Get() != this)
    {
        engine::Log::Error("An instance of LevelManager already exist", this);
        m_Inert = true;
        return;
    }
    s_Instance = this;
}

void LevelManager::Start()
{
    if (m_Inert)
        return;
    // SaveManager registers itself in its Awake, so the lookup waits until Start.
    m_SaveManager = SaveManager::Instance();
    if (SaveManager* save = m_SaveManager.Get())
        m_LevelIndex = save->m_Save.m_LevelIndex;
    else
        engine::Log::Error("LevelManager: there is no SaveManager; levels start at 0 and are not saved", this);
    m_State = State::Ended; // so the reset below is in turn
    ResetGame();
}

void LevelManager::StartGame()
{
    if (m_Inert || m_State != State::Ready)
        return;
    m_State = State::Playing;
    OnGameStart.Invoke();
}

void LevelManager::EndGame(bool victory)
{
    if (m_Inert || m_State != State::Playing)
        return;
    m_State = State::Ended;
    OnGameEnd.Invoke(victory);
    // A loss keeps the level. At the maximum index a win keeps it too, because SaveManager refuses
    // to write anything larger.
    if (!victory || m_LevelIndex >= SaveDatas::kMaxLevelIndex)
        return;
    ++m_LevelIndex;
    if (SaveManager* save = m_SaveManager.Get())
    {
        // Save writes what m_Save holds, so the new index must be stored first.
        save->m_Save.m_LevelIndex = m_LevelIndex;
        save->Save();
    }
}

void LevelManager::ResetGame()
{
    if (m_Inert || m_State != State::Ended)
        return;
    m_State = State::Ready;
    OnGameReset.Invoke();
}
