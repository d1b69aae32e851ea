#pragma once
// What a collidable object is. Only ATTACKABLE and UNIT take part in the exchange of life; PUSHER
// exists in the vocabulary but no collidable reports it.

#include <cstdint>

enum class ECollidableType : int32_t
{
    ATTACKABLE = 0,
    UNIT = 1,
    EFFECTOR = 2,
    PUSHER = 3,
};
