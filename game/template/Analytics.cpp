/*
 * Turns LevelManager's static start and end events into calls on the analytics client. The level
 * text is built from the save at the moment of each event. LevelManager raises its end event
 * before it advances the saved index, so a win is reported under the level just played.
 */
#include "game/template/Analytics.h"

#include "game/services/AnalyticsClient.h"
#include "game/template/LevelManager.h"
#include "game/template/SaveManager.h"

#include <cstdio>

void Analytics::DescribeFields(engine::TypeBuilder<Analytics>&) {}
VARNOCK_REGISTER_COMPONENT(Analytics, "Analytics");

void Analytics::Start()
{
    LevelManager::OnGameStart.Add(this, &Analytics::OnGameStart);
    LevelManager::OnGameEnd.Add(this, &Analytics::OnGameEnd);
    m_Subscribed = true;
}

void Analytics::OnDestroy()
{
    // Destruction can come before Start has run, and then there is nothing to remove.
    if (!m_Subscribed)
        return;
    LevelManager::OnGameStart.Remove(this, &Analytics::OnGameStart);
    LevelManager::OnGameEnd.Remove(this, &Analytics::OnGameEnd);
    m_Subscribed = false;
}

std::string Analytics::LevelString()
{
    const SaveManager* save = SaveManager::Instance();
    char text[16];
    // Three digits is a minimum width: 7 gives "007" and 1234 gives "1234". The longest 32-bit
    // value takes 11 characters, so 16 bytes suffice.
    std::snprintf(text, sizeof text, "%03d", save ? save->m_Save.m_LevelIndex : 0);
    return text;
}

void Analytics::OnGameStart()
{
    Level_s_OnLevelStarted();
}

void Analytics::OnGameEnd(bool victory)
{
    if (victory)
        Level_s_OnLevelComplete();
}

void Analytics::Level_s_OnLevelStarted()
{
    AnalyticsClient::Get().AddProgressionEvent(ProgressionStatus::Start, {LevelString()});
}

void Analytics::Level_s_OnLevelComplete()
{
    const std::string level = LevelString();
    AnalyticsClient::Get().AddProgressionEvent(ProgressionStatus::Complete, {level});
    AnalyticsClient::Get().AddCustomEvent("game:levelComplete:" + level);
}
