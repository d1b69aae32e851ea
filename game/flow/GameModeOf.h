#pragma once
// GameModeOf<T>: a GameMode that also keeps its loader typed as the GameModeLoader subclass T
// (null when the loader is not a T), for modes that need their own loader's scene references.

#include "game/flow/GameMode.h"
#include "game/flow/GameModeLoader.h"

namespace StarterKit
{
template <class T>
class GameModeOf : public GameMode
{
public:
    void Load(GameModeLoader* gameModeLoader) override
    {
        m_TypedGameModeLoader = dynamic_cast<T*>(gameModeLoader);
        GameMode::Load(gameModeLoader);
    }
    void Unload() override
    {
        GameMode::Unload();
        m_TypedGameModeLoader = nullptr;
    }

    // The loader as a T, or null.
    T* TypedLoader() const { return m_TypedGameModeLoader.Get(); }

protected:
    GameModeOf() = default;
    GameModeOf(const GameModeOf& other) : GameMode(other) {}

    engine::Ref<T> m_TypedGameModeLoader;
};
} // namespace StarterKit
