#pragma once
// HudSources: where a head-up display finds the source a screen prefab cannot name. A prefab
// placed in the game scene cannot refer to the scene's shooter, so a display whose source is not
// set takes the shooter the level run's loader found (its fever, its crowd).

class CrowdController;
class Player;
class PlayerFever;

class HudSources
{
public:
    static Player* Shooter();
    static PlayerFever* ShooterFever();
    static CrowdController* ShooterCrowd();
};
