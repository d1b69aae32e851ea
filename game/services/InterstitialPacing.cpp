/*
 * Decides whether an interstitial may show, from a count of started levels kept in the preferences
 * and the time of the last advert kept in the object. Check only reads them: the count moves on
 * through OnLevelStarted and the time through OnShown.
 */
#include "game/services/InterstitialPacing.h"

#include "engine/loop/Time.h"
#include "engine/prefs/Prefs.h"

#include <limits>

InterstitialPacing::EVerdict InterstitialPacing::Check(double realTime) const
{
    if (LevelsStarted() <= m_FreeLevels)
        return EVerdict::FREE_LEVEL;
    // The tolerance keeps rounding from refusing a request made right on the interval: last shown
    // at 100 with an interval of 60, a request at 160 passes.
    if (m_LastShown && realTime - *m_LastShown < static_cast<double>(m_MinInterval) - engine::kTimeTolerance)
        return EVerdict::TOO_SOON;
    return EVerdict::SHOW;
}

void InterstitialPacing::OnLevelStarted()
{
    const int32_t started = LevelsStarted();
    // The count stops at the largest int32_t, since adding 1 there would overflow.
    if (started < std::numeric_limits<int32_t>::max())
        engine::PlayerPrefs::SetInt(LEVELS_STARTED_KEY, started + 1);
}

int32_t InterstitialPacing::LevelsStarted()
{
    return engine::PlayerPrefs::GetInt(LEVELS_STARTED_KEY, 0);
}

const char* ToString(InterstitialPacing::EVerdict verdict)
{
    switch (verdict)
    {
    case InterstitialPacing::EVerdict::SHOW:
        return "show";
    case InterstitialPacing::EVerdict::FREE_LEVEL:
        return "within the first levels";
    case InterstitialPacing::EVerdict::TOO_SOON:
        return "too soon after the last one";
    }
    return "show";
}
