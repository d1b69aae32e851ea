#pragma once
// InterstitialPacing: when the house services let an interstitial show.
//
// None while the player has started no more than m_FreeLevels levels in their life (counted by
// OnGameStarted and stored under LEVELS_STARTED_KEY, so the count survives restarts), then at most
// one per m_MinInterval seconds of real time, counted from when the last one showed (in this run
// of the game). A request that ignores the conditions skips both rules but still counts as shown.

#include <cstdint>
#include <optional>

class InterstitialPacing
{
public:
    static constexpr const char* LEVELS_STARTED_KEY = "QuenbyLevelsStarted";

    enum class EVerdict
    {
        SHOW,
        FREE_LEVEL, // still within the first levels of the player's life
        TOO_SOON,   // the last one showed less than the interval ago
    };

    InterstitialPacing(int32_t freeLevels, float minInterval)
        : m_FreeLevels(freeLevels), m_MinInterval(minInterval)
    {
    }

    EVerdict Check(double realTime) const;
    // A level started: the stored count goes up by one.
    void OnLevelStarted();
    void OnShown(double realTime) { m_LastShown = realTime; }

    // The stored count of levels started (0 when none is stored).
    static int32_t LevelsStarted();

private:
    int32_t m_FreeLevels;
    float m_MinInterval;
    std::optional<double> m_LastShown;
};

const char* ToString(InterstitialPacing::EVerdict verdict);
