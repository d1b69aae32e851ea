/*
 * Drives four screens from the level manager's three static events. A screen reference that is not
 * set is skipped, so a scene may leave some out. m_Subscribed pairs the Add calls in Awake with
 * the Remove calls in OnDestroy.
 */
#include "game/template/UIManager.h"

#include "game/template/LevelManager.h"
#include "game/template/UIScreen.h"

void UIManager::DescribeFields(engine::TypeBuilder<UIManager>& t)
{
    t.Field("m_StartScreen", &UIManager::m_StartScreen);
    t.Field("m_InGameScreen", &UIManager::m_InGameScreen);
    t.Field("m_WinScreen", &UIManager::m_WinScreen);
    t.Field("m_LoseScreen", &UIManager::m_LoseScreen);
}
VARNOCK_REGISTER_COMPONENT(UIManager, "UIManager");

void UIManager::Awake()
{
    // The explicit 0 makes UIScreen set the scale at once; the default duration would show all
    // four screens shrinking at load.
    for (const engine::Ref<UIScreen>* screen : {&m_StartScreen, &m_InGameScreen, &m_WinScreen, &m_LoseScreen})
        if (UIScreen* s = screen->Get())
            s->Hide(0.0f);
    LevelManager::OnGameStart.Add(this, &UIManager::OnGameStart);
    LevelManager::OnGameEnd.Add(this, &UIManager::OnGameEnd);
    LevelManager::OnGameReset.Add(this, &UIManager::OnGameReset);
    m_Subscribed = true;
}

void UIManager::OnDestroy()
{
    if (!m_Subscribed)
        return;
    LevelManager::OnGameStart.Remove(this, &UIManager::OnGameStart);
    LevelManager::OnGameEnd.Remove(this, &UIManager::OnGameEnd);
    LevelManager::OnGameReset.Remove(this, &UIManager::OnGameReset);
    m_Subscribed = false;
}

void UIManager::OnGameStart()
{
    if (UIScreen* s = m_StartScreen.Get())
        s->Hide();
    if (UIScreen* s = m_InGameScreen.Get())
        s->Display();
}

void UIManager::OnGameEnd(bool victory)
{
    if (UIScreen* s = m_InGameScreen.Get())
        s->Hide();
    if (UIScreen* s = (victory ? m_WinScreen : m_LoseScreen).Get())
        s->Display();
}

void UIManager::OnGameReset()
{
    // A screen already at scale zero is left alone: after a win, the lose screen starts no
    // transition from zero to zero.
    for (const engine::Ref<UIScreen>* screen : {&m_WinScreen, &m_LoseScreen})
        if (UIScreen* s = screen->Get(); s && s->transform()->localScale() != engine::Vector3(0.0f))
            s->Hide();
    if (UIScreen* s = m_StartScreen.Get())
        s->Display();
}
