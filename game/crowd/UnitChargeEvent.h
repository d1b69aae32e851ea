#pragma once
// Raised by a shooter with the number of units currently charged.

#include "engine/event/Event.h"

#include <cstdint>

using UnitChargeEvent = engine::Event<int32_t>;
