#pragma once
// Routines: the one header game code includes for frame-spanning work.
#include "engine/routine/Routine.h"
