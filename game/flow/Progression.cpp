/*
 * Keeps the player level as one integer preference, read afresh on each call instead of cached.
 * Raising and overriding both go through Write, which ties the announcement to the store.
 */
#include "game/flow/Progression.h"

#include "engine/prefs/Prefs.h"

#include <limits>

namespace StarterKit
{
int32_t Progression::PlayerLevelId()
{
    return engine::PlayerPrefs::GetInt(PlayerLevelKey, 0);
}

int32_t Progression::IncrementPlayerLevel()
{
    const int32_t current = PlayerLevelId();
    // A stored maximum stays there instead of wrapping to a negative level.
    const int32_t next = current == std::numeric_limits<int32_t>::max() ? current : current + 1;
    Write(next);
    return next;
}

void Progression::OverridePlayerLevel(int32_t level)
{
    Write(level);
}

void Progression::Reset()
{
    engine::PlayerPrefs::DeleteKey(PlayerLevelKey);
}

void Progression::Write(int32_t level)
{
    // Stored before the event, so a handler that calls PlayerLevelId already reads the new level.
    engine::PlayerPrefs::SetInt(PlayerLevelKey, level);
    ProgressionUpdated.Invoke(level);
}
} // namespace StarterKit
