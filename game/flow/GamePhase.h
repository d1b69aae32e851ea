#pragma once
// The game's phases and sub-phases and the events that announce their changes.

#include "engine/event/Event.h"

#include <cstdint>

namespace StarterKit
{
// The top-level phase.
enum class GamePhase : int32_t
{
    MAIN_MENU = 0, // the level is laid out and waits for the player to start
    GAME = 1,      // a level is being played
    SUCCESS = 2,   // the level was won
    FAILURE = 3,   // the level was lost
};

// The state inside the GAME phase.
enum class GameSubPhase : int32_t
{
    NONE = 0,             // no round is running (menus, end screens)
    ROUND_PLAY = 1,       // the current arena is being fought
    ROUND_TRANSITION = 2, // the player is being moved to the next arena
};

const char* ToString(GamePhase phase);
const char* ToString(GameSubPhase subPhase);

using GamePhaseChanged = engine::Event<GamePhase>;
using GameSubPhaseChanged = engine::Event<GameSubPhase>;
} // namespace StarterKit
