/*
 * Selects the engine clock on each call according to whether a fixed step is running.
 */
#include "game/interactables/GameClock.h"

#include "engine/loop/Time.h"

namespace GameClock
{
float Now()
{
    return engine::Time::inFixedTimeStep() ? engine::Time::fixedTime() : engine::Time::time();
}
} // namespace GameClock
