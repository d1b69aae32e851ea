#pragma once
// BonusLevelTimerDisplay: the bonus level's time left as "m:ss" — the full duration when shown,
// then every second the level run announces.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <cstdint>

namespace engine
{
class Text;
}

class BonusLevelTimerDisplay : public engine::Component
{
    VARNOCK_FIELDS(BonusLevelTimerDisplay);

public:
    BonusLevelTimerDisplay() = default;
    BonusLevelTimerDisplay(const BonusLevelTimerDisplay& other) : Component(other), m_Timer(other.m_Timer) {}
    ~BonusLevelTimerDisplay() override;

    engine::Ref<engine::Text> m_Timer;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    bool ReceivesFrameCalls() const override { return false; }

private:
    void OnBonusLevelTimerUpdated(int32_t remainingDuration);
    void Show(int32_t seconds);
    void Unsubscribe();
    bool m_Subscribed = false;
};
