/*
 * Draws kill progress as a bar and a whole percentage, either at once through Refresh or over time
 * through FillRoutine. Both take their numbers from the objective manager and write them through
 * Show. Where the build has no such manager header, Refresh does nothing and the routine ends at
 * once.
 */
#include "game/ui/PersistentProgressionDisplay.h"

#include "engine/loop/Loop.h"
#include "engine/math/Mathf.h"
#include "engine/ui/UI.h"
#include "game/flow/VarnockGameMode.h"

#include <algorithm>
#include <cmath>
#include <string>

#if __has_include("game/level/PersistentObjectiveManager.h")
#include "game/level/PersistentObjectiveManager.h"
#define VARNOCK_UI_HAS_MILESTONES 1
#else
#define VARNOCK_UI_HAS_MILESTONES 0
#endif

using namespace engine;

void PersistentProgressionDisplay::DescribeFields(TypeBuilder<PersistentProgressionDisplay>& t)
{
    t.Field("m_RefreshOnAwake", &PersistentProgressionDisplay::m_RefreshOnAwake);
    t.Field("m_ProgressionBar", &PersistentProgressionDisplay::m_ProgressionBar);
    t.Field("m_Percentage", &PersistentProgressionDisplay::m_Percentage);
}
VARNOCK_REGISTER_COMPONENT(PersistentProgressionDisplay, "PersistentProgressionDisplay");

void PersistentProgressionDisplay::OnEnable()
{
    // Despite its name, the flag acts at each enable, not only at Awake.
    if (m_RefreshOnAwake)
        Refresh();
}

void PersistentProgressionDisplay::Refresh()
{
#if VARNOCK_UI_HAS_MILESTONES
    PersistentObjectiveManager* objectives = PersistentObjectiveManager::Instance();
    if (!objectives)
        return;
    if (objectives->BonusLevelFlag())
    {
        Show(0, 100, 100);
        return;
    }
    const int32_t total = objectives->GetTotalKillCount();
    Show(0, objectives->GetNextMilestone(total), total);
#endif
}

void PersistentProgressionDisplay::Show(int32_t start, int32_t end, int32_t current)
{
    // Subtracting as floats avoids integer overflow. For 50 within 0 to 200, x is 0.25 and the
    // label reads 25%. Show does not clamp, so callers must pass a current value inside the range.
    const float range = static_cast<float>(end) - static_cast<float>(start);
    const float x = range > 0.0f ? (static_cast<float>(current) - static_cast<float>(start)) / range : 1.0f;
    if (Image* bar = m_ProgressionBar.Get())
        bar->fillAmount = x;
    if (Text* label = m_Percentage.Get())
        label->SetText(std::to_string(static_cast<int>(std::floor(x * 100.0f))) + "%");
}

void PersistentProgressionDisplay::Animate()
{
    if (IsActiveAndEnabled())
        StartRoutine(FillRoutine());
}

Routine PersistentProgressionDisplay::FillRoutine()
{
#if VARNOCK_UI_HAS_MILESTONES
    PersistentObjectiveManager* objectives = PersistentObjectiveManager::Instance();
    VarnockGameMode* mode = StarterKit::GameMode::GetCurrent<VarnockGameMode>();
    if (!objectives || !mode)
        co_return;
    // 1. This level's kills are in the total already.
    const int32_t total = objectives->GetTotalKillCount();
    const int32_t before = total - mode->KillCount;
    // Asked for the total before the level, so the bar keeps one scale throughout. With 130 kills
    // in total, 50 of them new, and a milestone of 100 after 80, it runs from 80% to 100%, as
    // target is the smaller of 100 and 130.
    const int32_t milestone = objectives->GetNextMilestone(before);
    const int32_t target = std::min(milestone, total);
    // 2.
    for (float t = 0.0f; t <= FILL_DURATION; t += Time::deltaTime())
    {
        const float shown = Mathf::Lerp(static_cast<float>(before), static_cast<float>(target), t / FILL_DURATION);
        Show(0, milestone, static_cast<int32_t>(std::floor(shown)));
        co_await NextFrame();
    }
    // 3.
    Show(0, milestone, target);
#else
    // Keeps the function a coroutine in this branch, where nothing else would make it one.
    co_return;
#endif
}
