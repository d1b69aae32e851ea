#pragma once
// CrowdLayers: the layers units and the things they meet are on, and the masks each side queries.
// The numbers are those content/project.json gives the names "Ally", "Enemy", "Attackable" and
// "Effector"; prefabs put their objects on them by name, and a unit whose collider is not on its
// side's layer is refused when content loads (Unit's checks).

#include "game/crowd/UnitType.h"

#include <cstdint>

struct CrowdLayers
{
    static constexpr int ALLY_UNIT = 8;
    static constexpr int ENEMY_UNIT = 9;
    static constexpr int ATTACKABLE = 10;
    static constexpr int EFFECTOR = 11;

    // Names the four layers as content/project.json does, for scenes built without content.
    static void Setup();
    static int UnitLayer(UnitType _Side);
    // The name content gives a side's unit layer: "Ally", "Enemy".
    static const char* UnitLayerName(UnitType _Side);
    // What a unit of this side fights or is affected by: the other side's units and the
    // attackables and effectors it meets, never its own unit layer.
    static uint32_t CollisionMask(UnitType _Side);
    // What a unit of this side targets: the other side's units; for allies also the attackables
    // (towers, chests), which the search reports after the units.
    static uint32_t TargetMask(UnitType _Side);
};
