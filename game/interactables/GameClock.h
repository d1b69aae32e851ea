#pragma once
// The game time the fighting rules read: the time of the fixed step while one runs (arming, death
// delays and boosts are all evaluated in the physics step, and two fixed steps of one frame must
// not read the same instant), the frame's game time otherwise.

namespace GameClock
{
float Now();
}
