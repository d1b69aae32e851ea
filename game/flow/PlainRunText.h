#pragma once
// PlainRunText: a label of the plain first screens that shows one number of the run, written into
// a format where "{0}" stands for the number (and "{1}" for the arena count): "LEVEL {0}",
// "{0} KILLS", "ARENA {0}/{1}". It reads the current VarnockGameMode and the stores once per frame
// and rewrites its Text only when the number changed. The interface's own displays replace it.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <cstdint>
#include <string>

namespace engine
{
class Text;
}

enum class ERunText : int32_t
{
    PLAYER_LEVEL = 0, // the level about to be played or being played, from 1
    CURRENCY = 1,     // the coins held
    KILLS = 2,        // the kills of this level
    ARENA = 3,        // the current arena from 1, and the arena count
    LEVEL_REWARD = 4, // what the level paid: base × multiplier when won, the base when lost
    MULTIPLIER = 5,   // the multiplier drawn when the level was won
};

class PlainRunText : public engine::Component
{
    VARNOCK_FIELDS(PlainRunText);

public:
    ERunText m_Shows = ERunText::PLAYER_LEVEL;
    std::string m_Format = "{0}";

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnCurrencyChanged(int32_t current, int32_t difference);
    void Refresh(bool force);

    engine::Ref<engine::Text> m_Text;
    int64_t m_Shown = INT64_MIN;
    int32_t m_Currency = 0;
};
