/*
 * Ties the life of a game mode to a scene component: Awake loads the default mode, and destruction
 * unloads it. Load retires the previous mode, optionally clones the asset, records the result and
 * hands itself to the mode, which registers its receivers in return.
 */
#include "game/flow/GameModeLoader.h"

#include "engine/log/Log.h"

namespace StarterKit
{
void GameModeLoader::DescribeFields(engine::TypeBuilder<GameModeLoader>& t)
{
    t.Field("m_DefaultGameMode", &GameModeLoader::m_DefaultGameMode);
    t.Field("m_Instantiate", &GameModeLoader::m_Instantiate);
    t.Validate([](const GameModeLoader& loader, engine::Validation& v) {
        if (!loader.m_DefaultGameMode)
            v.Fault("/m_DefaultGameMode", "a game-mode loader without a game mode", "a reference to a game mode asset");
    });
}
VARNOCK_REGISTER_COMPONENT(GameModeLoader, "GameModeLoader");

// After OnDestroy has run, the mode's Loader() is null and nothing is unloaded twice. The owned
// copy is still alive here, since members are destroyed after this body.
GameModeLoader::~GameModeLoader()
{
    // A loader freed without its destruction hook (never awoken) still must not leave a loaded
    // copy registered anywhere.
    if (GameMode* mode = m_GameMode.Get(); mode && mode->Loader() == this)
        mode->Unload();
}

void GameModeLoader::Awake()
{
    Load(m_DefaultGameMode.Get());
}

void GameModeLoader::OnDestroy()
{
    m_OnGamePhaseChanged.Clear();
    if (GameMode* mode = m_GameMode.Get())
        mode->Unload();
}

void GameModeLoader::Load(GameMode* gameMode)
{
    if (!gameMode)
    {
        engine::Log::Error("GameModeLoader: there is no game mode to load (m_DefaultGameMode is empty)", this);
        return;
    }
    // Must come before the new load, because GameMode::Load refuses while another mode is current.
    // The Loader() test leaves alone a mode that is not loaded by this loader.
    if (GameMode* previous = m_GameMode.Get(); previous && previous->Loader() == this)
        previous->Unload();

    // 1. A private copy, so that run-time state never touches the stored asset.
    GameMode* mode = gameMode;
    if (m_Instantiate)
    {
        std::unique_ptr<GameMode> copy = gameMode->CloneAs<GameMode>();
        if (!copy)
        {
            engine::Log::Error("GameModeLoader: " + gameMode->GetName() + " cannot be copied (its type is not registered)",
                               this);
            return;
        }
        // Frees the earlier copy, which was unloaded above.
        m_OwnedGameMode = std::move(copy);
        mode = m_OwnedGameMode.get();
    }
    // 2.
    m_GameMode = mode;
    mode->Load(this);
}
} // namespace StarterKit
