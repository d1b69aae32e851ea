#pragma once
// Multicast events: the one header game code includes.
#include "engine/event/Event.h"
