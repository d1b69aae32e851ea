#include "game/flow/GameModeLoader.h"

#include "engine/log/Log.h"

namespace StarterKit
{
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
    if (GameMode* previous = m_GameMode.Get(); previous && previous->Loader() == this)
        previous->Unload();

    // 1. A private copy, so that run-time state never touches the stored asset.
    GameMode* mode = gameMode;
    if (m_Instantiate)
    {
        std::unique_ptr<DataAsset> copy = gameMode->Clone();
        auto* copiedMode = dynamic_cast<GameMode*>(copy.get());
        if (!copiedMode)
        {
            engine::Log::Error("GameModeLoader: the copy of " + gameMode->GetName() + " is not a GameMode", this);
            return;
        }
        copy.release();
        m_OwnedGameMode.reset(copiedMode);
        mode = copiedMode;
    }
    // 2.
    m_GameMode = mode;
    mode->Load(this);
}
} // namespace StarterKit
