/*
 * Fills the empty transporter and shooter references from the object tagged "Player", publishes
 * the shooter through the static s_Player, and then runs the base loader's Awake. A reference
 * already set on the loader wins over the lookup; the generator and the two controllers are not
 * searched for here.
 */
#include "game/flow/VarnockGameModeLoader.h"


#include "engine/log/Log.h"
#include "game/crowd/Player.h"

#include "game/level/LevelGenerator.h"
#include "game/opponents/OpponentController.h"
#include "game/crowd/PlayerTransporter.h"
#include "game/interactables/EffectorsController.h"

void VarnockGameModeLoader::DescribeFields(engine::TypeBuilder<VarnockGameModeLoader>& t)
{
    t.Base<StarterKit::OOTBGameModeLoader>();
    t.Field("m_Transporter", &VarnockGameModeLoader::m_Transporter);
    t.Field("m_LevelGenerator", &VarnockGameModeLoader::m_LevelGenerator);
    t.Field("m_OpponentController", &VarnockGameModeLoader::m_OpponentController);
    t.Field("m_EffectorsController", &VarnockGameModeLoader::m_EffectorsController);
    t.Field("m_Player", &VarnockGameModeLoader::m_Player);
    (void)t;
}
VARNOCK_REGISTER_COMPONENT(VarnockGameModeLoader, "VarnockGameModeLoader");

void VarnockGameModeLoader::Awake()
{
    // 1.
    engine::GameObject* tagged = GetScene() ? GetScene()->FindWithTag("Player") : nullptr;
    if (!tagged)
        engine::Log::Warning("VarnockGameModeLoader: no object is tagged \"Player\"; the shooter and its "
                             "transporter must be set on the loader",
                             this);
    // 2.
    if (!m_Transporter && tagged)
        m_Transporter = tagged->GetComponentInChildren<PlayerTransporter>();
    // 3.
    if (!m_Player && tagged)
        m_Player = tagged->GetComponentInChildren<Player>();
    // Assigned even when no shooter was found, so a reference left by an earlier loader is
    // cleared. It precedes the base Awake so that code run from there can read it.
    s_Player = m_Player;
    // 4.
    OOTBGameModeLoader::Awake();
}
