/*
 * Declares a label component driven by the kill event, with a flag that pairs the subscription
 * made in Awake with its one removal.
 */
#pragma once
// ScoreDisplay: the level's kill count, as the level run counts it.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <cstdint>

namespace engine
{
class Text;
}
class VarnockGameMode;

class ScoreDisplay : public engine::Component
{
    VARNOCK_FIELDS(ScoreDisplay);

public:
    ScoreDisplay() = default;
    // m_Subscribed stays false in the copy, which is not registered with the event until its own
    // Awake.
    ScoreDisplay(const ScoreDisplay& other) : Component(other), m_Text(other.m_Text) {}
    ~ScoreDisplay() override;

    engine::Ref<engine::Text> m_Text;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    bool ReceivesFrameCalls() const override { return false; }

private:
    void OnOpponentKilled(VarnockGameMode* gameMode, int32_t killCount);
    void Show(int32_t killCount);
    void Unsubscribe();
    bool m_Subscribed = false;
};
