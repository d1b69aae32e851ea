/*
 * Writes a countdown to a label from two sources: OnEnable shows the full duration, then the game
 * mode's static event replaces it with the time remaining. The subscription lasts from Awake to
 * destruction, not just while enabled, so a disabled display still updates its text.
 */
#include "game/ui/BonusLevelTimerDisplay.h"

#include "engine/ui/UI.h"
#include "game/economy/NumberFormat.h"
#include "game/flow/VarnockGameMode.h"

#if __has_include("game/level/PersistentObjectiveManager.h")
#include "game/level/PersistentObjectiveManager.h"
// The header test lets this build without the objective manager; the label then keeps its text
// until the first timer event.
#define VARNOCK_UI_HAS_MILESTONES 1
#else
#define VARNOCK_UI_HAS_MILESTONES 0
#endif

void BonusLevelTimerDisplay::DescribeFields(engine::TypeBuilder<BonusLevelTimerDisplay>& t)
{
    t.Field("m_Timer", &BonusLevelTimerDisplay::m_Timer);
}
VARNOCK_REGISTER_COMPONENT(BonusLevelTimerDisplay, "BonusLevelTimerDisplay");

BonusLevelTimerDisplay::~BonusLevelTimerDisplay()
{
    // The event is static and can outlive the display, so the destructor unsubscribes too, in case
    // OnDestroy did not run.
    Unsubscribe();
}

void BonusLevelTimerDisplay::Awake()
{
    VarnockGameMode::onBonusLevelTimerUpdated.Add(this, &BonusLevelTimerDisplay::OnBonusLevelTimerUpdated);
    m_Subscribed = true;
}

void BonusLevelTimerDisplay::OnDestroy()
{
    Unsubscribe();
}

void BonusLevelTimerDisplay::Unsubscribe()
{
    if (m_Subscribed)
        VarnockGameMode::onBonusLevelTimerUpdated.Remove(this, &BonusLevelTimerDisplay::OnBonusLevelTimerUpdated);
    // Clearing the flag makes a second call do nothing.
    m_Subscribed = false;
}

void BonusLevelTimerDisplay::OnEnable()
{
#if VARNOCK_UI_HAS_MILESTONES
    if (PersistentObjectiveManager* objectives = PersistentObjectiveManager::Instance())
        Show(objectives->BonusLevelDuration());
#endif
}

void BonusLevelTimerDisplay::OnBonusLevelTimerUpdated(int32_t remainingDuration)
{
    Show(remainingDuration);
}

void BonusLevelTimerDisplay::Show(int32_t seconds)
{
    if (engine::Text* text = m_Timer.Get())
        text->SetText(NumberFormat::MinutesSeconds(seconds));
}
