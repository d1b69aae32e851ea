#include "game/crowd/CrowdLayers.h"

#include "engine/core/Layers.h"

void CrowdLayers::Setup()
{
    engine::Layers::SetName(ALLY_UNIT, "Ally");
    engine::Layers::SetName(ENEMY_UNIT, "Enemy");
    engine::Layers::SetName(ATTACKABLE, "Attackable");
    engine::Layers::SetName(EFFECTOR, "Effector");
}

int CrowdLayers::UnitLayer(UnitType _Side)
{
    return _Side == UnitType::ENEMY ? ENEMY_UNIT : ALLY_UNIT;
}

const char* CrowdLayers::UnitLayerName(UnitType _Side)
{
    return _Side == UnitType::ENEMY ? "Enemy" : "Ally";
}

uint32_t CrowdLayers::CollisionMask(UnitType _Side)
{
    // Allies break obstacles, fight spawners and pass through gates; enemies only meet allies.
    if (_Side == UnitType::ENEMY)
        return 1u << ALLY_UNIT;
    return (1u << ENEMY_UNIT) | (1u << ATTACKABLE) | (1u << EFFECTOR);
}

uint32_t CrowdLayers::TargetMask(UnitType _Side)
{
    // Allies run at the enemy's towers and chests too once no enemy unit is near: a burst fired
    // beside a tower still brings it down. Units are bodies, reported before static attackables,
    // so an enemy in reach is always taken first.
    if (_Side == UnitType::ENEMY)
        return 1u << ALLY_UNIT;
    return (1u << ENEMY_UNIT) | (1u << ATTACKABLE);
}
