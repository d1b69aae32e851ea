#include "game/flow/VarnockGameModeLoader.h"

#include "game/flow/VarnockRunPieces.h"

#include "engine/log/Log.h"
#include "game/crowd/Player.h"

#if VARNOCK_RUN_HAS_LEVEL
#include "game/level/LevelGenerator.h"
#endif
#if VARNOCK_RUN_HAS_OPPONENTS
#include "game/opponents/OpponentController.h"
#endif
#if VARNOCK_RUN_HAS_TRANSPORT
#include "game/crowd/PlayerTransporter.h"
#endif
#if VARNOCK_RUN_HAS_EFFECTORS
#include "game/interactables/EffectorsController.h"
#endif

void VarnockGameModeLoader::DescribeFields(engine::TypeBuilder<VarnockGameModeLoader>& t)
{
    t.Base<StarterKit::OOTBGameModeLoader>();
#if VARNOCK_RUN_HAS_TRANSPORT
    t.Field("m_Transporter", &VarnockGameModeLoader::m_Transporter);
#endif
#if VARNOCK_RUN_HAS_LEVEL
    t.Field("m_LevelGenerator", &VarnockGameModeLoader::m_LevelGenerator);
#endif
#if VARNOCK_RUN_HAS_OPPONENTS
    t.Field("m_OpponentController", &VarnockGameModeLoader::m_OpponentController);
#endif
#if VARNOCK_RUN_HAS_EFFECTORS
    t.Field("m_EffectorsController", &VarnockGameModeLoader::m_EffectorsController);
#endif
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
#if VARNOCK_RUN_HAS_TRANSPORT
    // 2.
    if (!m_Transporter && tagged)
        m_Transporter = tagged->GetComponentInChildren<PlayerTransporter>();
#endif
    // 3.
    if (!m_Player && tagged)
        m_Player = tagged->GetComponentInChildren<Player>();
    s_Player = m_Player;
    // 4.
    OOTBGameModeLoader::Awake();
}
