/*
 * Registers each spawn priority under the text name of its enumerator.
 */
#include "game/opponents/ESpawnPriority.h"

#include "engine/assets/Assets.h"

VARNOCK_REGISTER_ENUM(ESpawnPriority, {"LOW", ESpawnPriority::LOW}, {"MEDIUM", ESpawnPriority::MEDIUM},
                      {"HIGH", ESpawnPriority::HIGH});
