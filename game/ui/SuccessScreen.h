#pragma once
// SuccessScreen: the reveal after a won level. Each time it is enabled in the SUCCESS phase it
// shows, m_NumbersDelay apart: the kills, the base reward, the reel stopping on the multiplier
// drawn when the level was won (the drawn multiplier is paid then, once per won level), the
// multiplied coins, the kill-milestone bar filling (not on a bonus level), and finally the
// rewarded-video button and the continue button. A watched video (the coin multiplier button's
// events) shows the reward multiplied again, one delay later.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "game/economy/Multiplier.h"

#include <cstdint>

namespace engine
{
class Text;
}
class CoinMultiplierButton;
class MultiplierSlotMachineUI;
class PersistentProgressionDisplay;
class RandomMultiplier;

class SuccessScreen : public engine::Component
{
    VARNOCK_FIELDS(SuccessScreen);

public:
    SuccessScreen() = default;
    SuccessScreen(const SuccessScreen& other);
    ~SuccessScreen() override;

    float m_NumbersDelay = 0.6f;
    engine::Ref<MultiplierSlotMachineUI> m_MultiplierSlotMachine;
    engine::Ref<CoinMultiplierButton> m_CoinMultiplierButton;
    engine::Ref<engine::GameObject> m_ContinueButton;
    engine::Ref<engine::Text> m_Score;
    engine::Ref<engine::Text> m_Coins;
    engine::Ref<PersistentProgressionDisplay> m_ProgressionDisplay;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    bool ReceivesFrameCalls() const override { return false; }

    // After a rewarded video multiplied the reward: the coin label shows the new total.
    void OnCurrencyMultiplied();

    // The reveal is running (the buttons are not shown yet).
    bool IsRevealing() const { return m_IsRevealing; }

private:
    engine::Routine Reveal(int32_t killCount, int32_t baseReward, bool isBonusLevel, Multiplier selected,
                           RandomMultiplier* list);
    engine::Routine ShowMultipliedCoins(int32_t coins);
    void Unhook();

    bool m_IsSlotMachineAnimating = false;
    bool m_IsRevealing = false;
    // The stored player level of the won level whose multiplier was paid (every win raises it).
    int32_t m_PaidLevel = -1;
    engine::Ref<CoinMultiplierButton> m_Hooked;
};
