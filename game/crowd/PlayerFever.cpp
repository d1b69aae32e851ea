/*
 * Counts points from one event source at a time and trades a full meter for a big unit. The
 * source's event reaches OnChargeFever, which enables fever once the sum is full; a pointer
 * release then goes through TriggerFeverBehaviour to the shooter, and the meter is cleared after a
 * spawn. SubscribeSource records whom it subscribed to, so a later change of type or the
 * destruction can undo exactly that.
 */
#include "game/crowd/PlayerFever.h"

#include "engine/log/Log.h"
#include "engine/platform/Haptics.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/GameInput.h"
#include "game/crowd/Player.h"
#include "game/flow/GameMode.h"

using StarterKit::GameMode;
using StarterKit::GamePhase;

void PlayerFever::DescribeFields(engine::TypeBuilder<PlayerFever>& t)
{
    t.Field("m_ChargeType", &PlayerFever::m_ChargeType);
    t.Field("m_RequiredCharge", &PlayerFever::m_RequiredCharge, {-100000, 100000});
    t.Field("m_OpponentCC", &PlayerFever::m_OpponentCC);
    t.Field("m_HumanCC", &PlayerFever::m_HumanCC);
    t.Validate([](const PlayerFever& f, engine::Validation& v) {
        // The fill fraction divides by the capacity.
        if (f.m_RequiredCharge < 1)
            v.Fault("/m_RequiredCharge", "a fever capacity of " + std::to_string(f.m_RequiredCharge),
                    "a capacity of 1 point or more");
    });
}
VARNOCK_REGISTER_COMPONENT(PlayerFever, "PlayerFever");
VARNOCK_REGISTER_ENUM(PlayerFever::FeverChargeType, {"KILLS", PlayerFever::FeverChargeType::KILLS},
                      {"SHOOT", PlayerFever::FeverChargeType::SHOOT},
                      {"MULTIPLY", PlayerFever::FeverChargeType::MULTIPLY});

// ---- creation and destruction -----------------------------------------------------------------

void PlayerFever::Awake()
{
    m_Player = GetComponent<Player>();
    if (m_RequiredCharge < 1)
    {
        engine::Log::Error("A fever capacity below 1 point cannot be filled; using 1", this);
        m_RequiredCharge = 1;
    }
    // Has to come after m_Player is found and before SubscribeSource, which reads m_HumanCC for
    // the MULTIPLY type.
    if (!m_HumanCC)
        if (Player* player = m_Player.Get())
            m_HumanCC = player->m_CrowdController;
    // The debug panel reads the values it edits: they start as authored.
    RequiredUnitsEventVal.SetValue(m_RequiredCharge);
    FeverChargeTypeEventVal.SetValue(m_ChargeType);

    // The debug values are seeded above, before their handlers are added below. In the other
    // order, seeding could reach OnChargeTypeChanged, and its subscription plus this one would
    // count each event twice.
    SubscribeSource();
    GameInput::OnInputUp.Add(this, &PlayerFever::OnInputUp);
    GameMode::onGamePhaseChanged.Add(this, &PlayerFever::OnGamePhaseChanged);
    RequiredUnitsEventVal.OnValueChanged.Add(this, &PlayerFever::OnRequiredUnitsChanged);
    FeverChargeTypeEventVal.OnValueChanged.Add(this, &PlayerFever::OnChargeTypeChanged);
    m_Awake = true;
}

void PlayerFever::OnDestroy()
{
    // Without a completed Awake there is nothing to undo, and a second call finds the flag already
    // cleared.
    if (!m_Awake)
        return;
    UnsubscribeSource();
    GameInput::OnInputUp.Remove(this, &PlayerFever::OnInputUp);
    GameMode::onGamePhaseChanged.Remove(this, &PlayerFever::OnGamePhaseChanged);
    RequiredUnitsEventVal.OnValueChanged.Remove(this, &PlayerFever::OnRequiredUnitsChanged);
    FeverChargeTypeEventVal.OnValueChanged.Remove(this, &PlayerFever::OnChargeTypeChanged);
    m_Awake = false;
}

Player* PlayerFever::GetPlayer() const { return m_Player.Get(); }

// ---- meter sources ----------------------------------------------------------------------------

// A charge type whose crowd controller is missing subscribes nothing: the meter never fills.
void PlayerFever::SubscribeSource()
{
    switch (m_ChargeType)
    {
    case FeverChargeType::KILLS:
        if (CrowdController* opponents = m_OpponentCC.Get())
        {
            opponents->onUnitDie.Add(this, &PlayerFever::OnChargeFever);
            m_SubscribedCrowd = opponents;
        }
        break;
    case FeverChargeType::SHOOT:
        if (Player* player = m_Player.Get())
        {
            player->OnFire.Add(this, &PlayerFever::OnChargeFever);
            m_SubscribedShooter = player;
        }
        break;
    case FeverChargeType::MULTIPLY:
        if (CrowdController* humans = m_HumanCC.Get())
        {
            humans->onUnitMultiplyEvent.Add(this, &PlayerFever::OnChargeFever);
            m_SubscribedCrowd = humans;
        }
        break;
    }
}

// Works from the recorded references, not from m_ChargeType or the public crowd fields, which may
// have changed since. It does not know which crowd event was used and removes the handler from
// both, so Remove has to accept a handler that was not added.
void PlayerFever::UnsubscribeSource()
{
    if (CrowdController* crowd = m_SubscribedCrowd.Get())
    {
        crowd->onUnitDie.Remove(this, &PlayerFever::OnChargeFever);
        crowd->onUnitMultiplyEvent.Remove(this, &PlayerFever::OnChargeFever);
    }
    if (Player* player = m_SubscribedShooter.Get())
        player->OnFire.Remove(this, &PlayerFever::OnChargeFever);
    m_SubscribedCrowd = nullptr;
    m_SubscribedShooter = nullptr;
}

// The old source must be dropped first, because SubscribeSource overwrites the recorded
// references, and the new type must be stored before it runs, because it switches on m_ChargeType.
void PlayerFever::OnChargeTypeChanged(FeverChargeType chargeType)
{
    // The meter stays; only what fills it changes.
    UnsubscribeSource();
    m_ChargeType = chargeType;
    SubscribeSource();
}

// Lowering the capacity from 10 to 5 with 7 points in the meter enables nothing yet. At a charge
// speed of 1 the next point makes 8, and EnableFever then sets the meter to 5.
void PlayerFever::OnRequiredUnitsChanged(int32_t requiredUnits)
{
    if (requiredUnits < 1)
    {
        engine::Log::Warning("A fever capacity of " + std::to_string(requiredUnits) +
                                 " points cannot be filled; the capacity stays " + std::to_string(m_RequiredCharge),
                             this);
        return;
    }
    // Only stored: a meter already past the new capacity enables at its next point.
    m_RequiredCharge = requiredUnits;
}

// ---- the meter --------------------------------------------------------------------------------

void PlayerFever::OnChargeFever()
{
    // 1. a full meter waits for its release
    if (m_IsFeverEnabled)
        return;
    // 2. a faster charge fills the meter more slowly per event
    const Player* player = m_Player.Get();
    const float chargeSpeed = player ? player->CurrentChargeSpeed() : 1.0f;
    // At a charge speed of 2 each event adds 0.5, so a capacity of 10 takes 20 events. A speed of
    // 0 or less counts as one whole point instead of dividing by it.
    m_ChargeSum += chargeSpeed > 0.0f ? 1.0 / static_cast<double>(chargeSpeed) : 1.0;
    // EnableFever must run before the charge event below, since it cuts the overshoot: a sum of
    // 10.25 for a capacity of 10 is reported as 1, not 1.025.
    m_CurrentFeverCharge = static_cast<float>(m_ChargeSum);
    // 3.
    if (IsMeterFull())
        EnableFever();
    // 4.
    OnUpdateCharge.Invoke(GetChargePercent());
}

// Does not test the meter itself: a direct call fills it from any level. The callers here check
// first that fever is off and the meter full.
void PlayerFever::EnableFever()
{
    m_IsFeverEnabled = true;
    m_ChargeSum = static_cast<double>(m_RequiredCharge);
    m_CurrentFeverCharge = static_cast<float>(m_RequiredCharge);
    OnEnableFever.Invoke();
    engine::Haptics::Play(engine::HapticTypes::Warning);
}

void PlayerFever::CheckFeverActivation()
{
    if (!m_IsFeverEnabled && IsMeterFull())
        EnableFever();
}

void PlayerFever::OnInputUp(engine::Vector3)
{
    // The shooter handles the same release on its own (it fires its charge).
    if (m_IsFeverEnabled && !m_IgnoreInput)
        TriggerFeverBehaviour();
}

void PlayerFever::TriggerFeverBehaviour()
{
    if (!m_IsFeverEnabled)
        return;
    // A frozen shooter spawns nothing: the meter stays full for the next release that can fire.
    Player* player = m_Player.Get();
    if (!player || !player->FireBigUnit())
        return;
    // Cleared before the events are raised, so listeners read an empty meter, and one that calls
    // TriggerFeverBehaviour again returns at its first check instead of firing a second unit.
    m_IsFeverEnabled = false;
    m_ChargeSum = 0.0;
    m_CurrentFeverCharge = 0.0f;
    OnTriggerFeverBehaviour.Invoke();
    OnUpdateCharge.Invoke(0.0f);
    engine::Haptics::Play(engine::HapticTypes::HeavyImpact);
}

// Empties the meter but keeps the subscriptions, the capacity and m_IgnoreInput as they are.
void PlayerFever::ResetState()
{
    m_ChargeSum = 0.0;
    m_CurrentFeverCharge = 0.0f;
    m_IsFeverEnabled = false;
    OnUpdateCharge.Invoke(GetChargePercent());
    OnResetState.Invoke();
}

void PlayerFever::OnGamePhaseChanged(GamePhase phase)
{
    if (phase == GamePhase::MAIN_MENU)
        ResetState();
}
