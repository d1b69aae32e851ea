#pragma once
// The two operations through which units, spawners, obstacles and gates meet. Nothing here is
// driven by the engine's contact callbacks: the crowd controller and the effectors controller find
// overlaps with queries and call CollideWith themselves.
//
// The collidable of a collider is the ICollidable component on the object of the collider's
// attached rigid body.

#include "game/interactables/ECollidableType.h"

class ICollidable
{
public:
    virtual ~ICollidable() = default;

    virtual ECollidableType GetCollisionType() = 0;
    // Reacts to an overlap with `_Other` (never null). Called from the physics step.
    virtual void CollideWith(ICollidable* _Other) = 0;
};
