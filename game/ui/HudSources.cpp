/*
 * Each lookup starts from the loader's static player reference at the moment of the call and gives
 * null without a player, so callers must test the result.
 */
#include "game/ui/HudSources.h"

#include "game/crowd/CrowdController.h"
#include "game/crowd/Player.h"
#include "game/crowd/PlayerFever.h"
#include "game/flow/VarnockGameModeLoader.h"

Player* HudSources::Shooter()
{
    return VarnockGameModeLoader::s_Player.Get();
}

PlayerFever* HudSources::ShooterFever()
{
    Player* player = Shooter();
    return player ? player->GetComponent<PlayerFever>() : nullptr;
}

CrowdController* HudSources::ShooterCrowd()
{
    Player* player = Shooter();
    return player ? player->m_CrowdController.Get() : nullptr;
}
