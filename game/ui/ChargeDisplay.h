#pragma once
// ChargeDisplay: one pip per unit of the shooter's burst, the charged ones lit, all in
// m_ChargingColor until the charge is full (m_FullyChargedColor). Pips are copies of m_Charge
// under its parent, made as the largest burst grows and never removed. Without a shooter set it
// follows the level run's shooter and its charge-updated event.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/math/Types.h"

#include <vector>

namespace engine
{
class Image;
}
class Player;

class ChargeDisplay : public engine::Component
{
    VARNOCK_FIELDS(ChargeDisplay);

public:
    ChargeDisplay() = default;
    ChargeDisplay(const ChargeDisplay& other);
    ~ChargeDisplay() override;

    engine::Ref<Player> m_Player;
    engine::Ref<engine::Image> m_Fill;
    engine::Ref<engine::Image> m_Charge;
    engine::Color m_ChargingColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color m_FullyChargedColor{1.0f, 0.8f, 0.2f, 1.0f};

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    bool ReceivesFrameCalls() const override { return false; }

    // `charge` in units; floor(charge) pips are lit.
    void OnChargeUpdated(float charge);

    const std::vector<engine::Ref<engine::Image>>& Charges() const { return m_Charges; }

private:
    void ShowUnits(int units);
    void Unsubscribe();

    std::vector<engine::Ref<engine::Image>> m_Charges;
    engine::Ref<Player> m_Subscribed;
};
