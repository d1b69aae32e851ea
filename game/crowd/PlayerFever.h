#pragma once
// PlayerFever: a meter beside the player's shooter that fills from game events — enemy deaths,
// the shooter's shots or the allies made by multiplication, as its charge type says. When it is
// full fever is enabled, and the next release of the pointer makes the shooter fire a big unit
// (its life the giant-power upgrade); the meter then empties.
//
// A point adds 1 / (the shooter's charge speed): a faster charge upgrade fills the meter more
// slowly per event. Points are summed in double precision and the meter counts as full within a
// millionth of a point of its capacity, so that N points of 1 / speed fill a capacity of exactly
// N / speed on the Nth point (capacity 10 at speed 3 on the 30th, where single-precision sums of
// a third would need a 31st).
//
// The meter is spent only when the big unit was really spawned: a release while shooting is frozen
// (a runner section keeps input for steering) leaves fever enabled for the next release that can
// fire. Releases are ignored while IgnoreInput is set (the shooter is carried between arenas), and
// the meter empties whenever the game returns to the main menu.
//
// The debug panel writes RequiredUnitsEventVal (a new capacity, at least 1; no activation check
// follows) and FeverChargeTypeEventVal (the source changes, the meter stays).

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/event/Event.h"
#include "engine/math/Types.h"
#include "game/flow/GamePhase.h"
#include "game/foundation/ValueWithEvent.h"

#include <cstdint>

class CrowdController;
class Player;

class PlayerFever : public engine::Component
{
    VARNOCK_FIELDS(PlayerFever);

public:
    enum class FeverChargeType : int32_t
    {
        KILLS = 0,    // a point per enemy unit death
        SHOOT = 1,    // a point per shot that spawned units
        MULTIPLY = 2, // a point per allied unit made by multiplication
    };

    // The meter counts as full this close (in points of meter) below its capacity.
    static constexpr double CHARGE_TOLERANCE = 1e-6;

    // ---- tunable ----
    FeverChargeType m_ChargeType = FeverChargeType::KILLS;
    int32_t m_RequiredCharge = 10; // capacity, at least 1
    engine::Ref<CrowdController> m_OpponentCC;
    // The player's crowd; the shooter's own crowd when not set.
    engine::Ref<CrowdController> m_HumanCC;

    // ---- events ----
    engine::Event<> OnEnableFever;
    engine::Event<> OnTriggerFeverBehaviour;
    engine::Event<float> OnUpdateCharge; // the meter's fill, 0..1
    engine::Event<> OnResetState;

    // Written by the debug panel.
    ValueWithEvent<int32_t> RequiredUnitsEventVal;
    ValueWithEvent<FeverChargeType> FeverChargeTypeEventVal;

    // One meter point: the handler every source calls.
    void OnChargeFever();
    void EnableFever();
    // Fires the big unit and empties the meter when fever is enabled and the unit could be spawned.
    void TriggerFeverBehaviour();
    void ResetState();
    // Enables fever when the meter is full and fever is off.
    void CheckFeverActivation();

    float GetChargePercent() const { return m_CurrentFeverCharge / static_cast<float>(m_RequiredCharge); }
    float CurrentFeverCharge() const { return m_CurrentFeverCharge; }
    bool IsFeverEnabled() const { return m_IsFeverEnabled; }
    bool IgnoreInput() const { return m_IgnoreInput; }
    void SetIgnoreInput(bool ignore) { m_IgnoreInput = ignore; }
    int32_t RequiredUnits() const { return m_RequiredCharge; }
    FeverChargeType ChargeType() const { return m_ChargeType; }
    Player* GetPlayer() const;

    void Awake() override;
    void OnDestroy() override;

private:
    bool IsMeterFull() const { return m_ChargeSum + CHARGE_TOLERANCE >= static_cast<double>(m_RequiredCharge); }
    void SubscribeSource();
    void UnsubscribeSource();
    void OnInputUp(engine::Vector3 screenPosition);
    void OnGamePhaseChanged(StarterKit::GamePhase phase);
    void OnRequiredUnitsChanged(int32_t requiredUnits);
    void OnChargeTypeChanged(FeverChargeType chargeType);

    engine::Ref<Player> m_Player;
    float m_CurrentFeverCharge = 0.0f;
    double m_ChargeSum = 0.0; // the meter as summed; m_CurrentFeverCharge is its float
    bool m_IsFeverEnabled = false;
    bool m_IgnoreInput = false;

    // The source subscribed now (its owner may since have been replaced or destroyed).
    engine::Ref<CrowdController> m_SubscribedCrowd;
    engine::Ref<Player> m_SubscribedShooter;
    bool m_Awake = false;
};
