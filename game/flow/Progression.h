#pragma once
// Progression: the player level, the number of won levels, stored on the device under
// "PlayerLevel". It drives level selection and the level text of the progression events.

#include "engine/event/Event.h"

#include <cstdint>

namespace StarterKit
{
class Progression
{
public:
    static constexpr const char* PlayerLevelKey = "PlayerLevel";

    using ProgressionUpdateHandler = engine::Event<int32_t>;
    // Raised with the new value after every write of the player level.
    static inline ProgressionUpdateHandler ProgressionUpdated;

    // The stored player level; 0 when nothing is stored.
    static int32_t PlayerLevelId();
    // Stores PlayerLevelId() + 1 and answers it.
    static int32_t IncrementPlayerLevel();
    // Stores `level`.
    static void OverridePlayerLevel(int32_t level);
    // Deletes the stored level (it reads 0 again) without raising ProgressionUpdated.
    static void Reset();

private:
    static void Write(int32_t level);
};
} // namespace StarterKit
