/*
 * Turns a shooter's events and the game's phase changes into launcher visuals and animator
 * parameters. Awake subscribes to both sources and applies the current skin; OnDestroy undoes the
 * subscriptions. The start of the GAME phase prepares the projectile slots and the charge speed,
 * after which charge updates show or hide those slots and a shot fires the trigger. Separately,
 * LateUpdate holds the cannon's rotation, guided by a flag that the sub-phase handler keeps.
 */
#include "game/crowd/CharacterAnimation.h"

#include "engine/log/Log.h"
#include "engine/math/Math.h"
#include "engine/render/Animator.h"
#include "game/crowd/Player.h"
#include "game/crowd/PlayerVisualLauncher.h"
#include "game/crowd/ProjectileVisual.h"
#include "game/flow/GameMode.h"

#include <cmath>

using StarterKit::GameMode;
using StarterKit::GamePhase;
using StarterKit::GameSubPhase;

namespace
{
// The parameters by hash: a charge update runs every frame of a charge.
const int s_ShootTriggerHash = engine::Animator::StringToHash(CharacterAnimation::c_ShootTriggerName);
// These hashes must come from the same names as the animator's parameters, so the names live once,
// as constants in the class.
const int s_ChargeSpeedFloatHash = engine::Animator::StringToHash(CharacterAnimation::c_ChargeSpeedFloatName);
const int s_IsChargingBoolHash = engine::Animator::StringToHash(CharacterAnimation::c_IsChargingBoolName);
} // namespace

void CharacterAnimation::DescribeFields(engine::TypeBuilder<CharacterAnimation>& t)
{
    t.Field("m_Launchers", &CharacterAnimation::m_Launchers);
    t.Field("m_Player", &CharacterAnimation::m_Player);
    t.Field("m_Canon", &CharacterAnimation::m_Canon);
    t.Validate([](const CharacterAnimation& a, engine::Validation& v) {
        if (a.m_Launchers.empty())
            v.Fault("/m_Launchers", "a shooter animation without launchers (no skin could show)",
                    "one PlayerVisualLauncher per skin");
    });
}
VARNOCK_REGISTER_COMPONENT(CharacterAnimation, "CharacterAnimation");

// ---- creation and destruction -----------------------------------------------------------------

void CharacterAnimation::Awake()
{
    // Must come before the subscriptions below, which use whichever player is found here. Without
    // one, only the game phase events are followed.
    if (!m_Player)
        m_Player = GetComponent<Player>();
    // The pose at this moment becomes the rest rotation that LateUpdate returns to after a
    // transition.
    if (engine::Transform* canon = m_Canon.Get())
        m_InitialCanonRotation = canon->localRotation();
    if (Player* player = m_Player.Get())
    {
        player->m_OnChargeUpdated.Add(this, &CharacterAnimation::OnChargeUpdated);
        player->m_OnStartShooting.Add(this, &CharacterAnimation::OnStartShooting);
        player->SkinID.OnValueChanged.Add(this, &CharacterAnimation::OnSkinChanged);
        // Remembers whose events were joined, so OnDestroy leaves the same player even if m_Player
        // is set to another one later.
        m_Listened = player;
        // The event reports later changes only, so the skin already set is applied by hand.
        OnSkinChanged(player->SkinID.Value());
    }
    GameMode::onGamePhaseChanged.Add(this, &CharacterAnimation::OnGamePhaseChanged);
    GameMode::onGameSubPhaseChanged.Add(this, &CharacterAnimation::OnGameSubPhaseChanged);
    m_Awake = true;
}

void CharacterAnimation::OnDestroy()
{
    // Nothing was subscribed if Awake never ran, and clearing the flag at the end makes a second
    // call do nothing.
    if (!m_Awake)
        return;
    if (Player* player = m_Listened.Get())
    {
        player->m_OnChargeUpdated.Remove(this, &CharacterAnimation::OnChargeUpdated);
        player->m_OnStartShooting.Remove(this, &CharacterAnimation::OnStartShooting);
        player->SkinID.OnValueChanged.Remove(this, &CharacterAnimation::OnSkinChanged);
    }
    GameMode::onGamePhaseChanged.Remove(this, &CharacterAnimation::OnGamePhaseChanged);
    GameMode::onGameSubPhaseChanged.Remove(this, &CharacterAnimation::OnGameSubPhaseChanged);
    m_Awake = false;
}

// ---- skin -------------------------------------------------------------------------------------

int32_t CharacterAnimation::LauncherIndex(int32_t id) const
{
    // An empty list must leave early, because the remainder below would divide by zero.
    const int32_t count = static_cast<int32_t>(m_Launchers.size());
    if (count == 0)
        return -1;
    // A non-negative remainder: skin -1 is the last launcher.
    return ((id % count) + count) % count;
}

void CharacterAnimation::OnSkinChanged(int32_t id)
{
    // With 3 launchers, skin 7 gives index 1. Skin -1 has remainder -1, which becomes 2 after
    // adding 3, and the second remainder brings positive ids back into range.
    const int32_t shown = LauncherIndex(id);
    if (shown < 0)
    {
        engine::Log::Warning("The shooter has no launcher to show for skin " + std::to_string(id), this);
        return;
    }
    // The whole list is visited so that the previous launcher is switched off. If the chosen entry
    // is empty, no launcher stays shown.
    for (std::size_t i = 0; i < m_Launchers.size(); ++i)
        if (PlayerVisualLauncher* launcher = m_Launchers[i].Get())
            launcher->gameObject()->SetActive(static_cast<int32_t>(i) == shown);
}

// ---- charge and shots -------------------------------------------------------------------------

void CharacterAnimation::OnChargeUpdated(float charge)
{
    const Player* player = m_Player.Get();
    if (!player)
        return;
    // 1. a new charge begins, or a fire has just emptied the charge
    if (engine::Mathf::Approximately(charge, 0.0f))
        for (const engine::Ref<PlayerVisualLauncher>& entry : m_Launchers)
            if (const PlayerVisualLauncher* launcher = entry.Get())
                if (engine::Animator* animator = launcher->ActiveAnimator())
                    animator->SetBool(s_IsChargingBoolHash, true);
    // 2. the units charged now, whatever the event carried
    const int32_t charged = Player::ChargeToBurstCount(player->GetAdaptedCharge());
    // Slots at or beyond the maximum burst are left alone here; OnGamePhaseChanged has deactivated
    // them.
    const int32_t maxBurst = player->CurrentMaxBurst();
    for (const engine::Ref<PlayerVisualLauncher>& entry : m_Launchers)
    {
        const PlayerVisualLauncher* launcher = entry.Get();
        if (!launcher)
            continue;
        const int32_t count = static_cast<int32_t>(launcher->m_ProjectileVisuals.size());
        // With 5 visuals, a maximum burst of 4 and 2 units charged, slots 0 and 1 show, 2 and 3
        // hide, and 4 is not touched. Having fewer visuals than the burst is fine, since the list
        // size also bounds the loop.
        for (int32_t j = 0; j < count && j < maxBurst; ++j)
            if (ProjectileVisual* visual = launcher->m_ProjectileVisuals[static_cast<std::size_t>(j)].Get())
            {
                if (j < charged)
                    visual->Show();
                else
                    visual->Hide();
            }
    }
}

void CharacterAnimation::OnStartShooting()
{
    // Raised before the shooter empties its charge: a shot below one unit does not animate.
    const Player* player = m_Player.Get();
    // An adapted charge of 0.8 counts as 0 whole units, so no trigger is set; 1.0 is the first
    // that animates.
    if (!player || Player::ChargeToBurstCount(player->GetAdaptedCharge()) < 1)
        return;
    // Launchers without an entry or an animator are passed over, so a partly filled list still
    // animates the rest.
    for (const engine::Ref<PlayerVisualLauncher>& entry : m_Launchers)
        if (const PlayerVisualLauncher* launcher = entry.Get())
            if (engine::Animator* animator = launcher->ActiveAnimator())
                animator->SetTrigger(s_ShootTriggerHash);
}

// ---- phases -----------------------------------------------------------------------------------

void CharacterAnimation::OnGamePhaseChanged(GamePhase phase)
{
    // Burst size and charge time are read only when play begins; a later change to them does not
    // reach the animator's speed until the GAME phase is announced again.
    if (phase != GamePhase::GAME)
        return;
    const Player* player = m_Player.Get();
    if (!player)
        return;
    const int32_t maxBurst = player->CurrentMaxBurst();
    // A shooter that cannot charge (no burst, no speed) leaves the animation at its own speed.
    const float fullChargeTime = player->CurrentFullChargeTime();
    for (const engine::Ref<PlayerVisualLauncher>& entry : m_Launchers)
    {
        const PlayerVisualLauncher* launcher = entry.Get();
        if (!launcher)
            continue;
        // A full charge of 2 seconds gives a speed of 0.5. The check on the time also keeps the
        // division away from zero.
        if (engine::Animator* animator = launcher->m_Animator.Get(); animator && fullChargeTime > 0.0f)
            animator->SetFloat(s_ChargeSpeedFloatHash, 1.0f / fullChargeTime);
        for (std::size_t j = 0; j < launcher->m_ProjectileVisuals.size(); ++j)
            if (ProjectileVisual* visual = launcher->m_ProjectileVisuals[j].Get())
            {
                // Activating a slot only makes it usable. It is hidden straight afterwards, so
                // each launcher starts empty and OnChargeUpdated reveals the slots as units
                // charge.
                visual->SetActive(static_cast<int32_t>(j) < maxBurst);
                visual->Hide();
            }
    }
}

void CharacterAnimation::OnGameSubPhaseChanged(GameSubPhase subPhase)
{
    // Any other sub-phase clears the flag, so no separate end-of-transition event is needed.
    m_IsInTransition = subPhase == GameSubPhase::ROUND_TRANSITION;
}

// ---- the cannon -------------------------------------------------------------------------------

// After the frame's routines, so the carrier's swing of this frame is already applied.
void CharacterAnimation::LateUpdate()
{
    engine::Transform* canon = m_Canon.Get();
    if (!canon)
        return;
    // A world rotation is set here, which cancels whatever the parents' swing would add. Since the
    // shooter's forward axis may turn, it is computed again each frame. Once the flag drops, the
    // branch below puts the local rest rotation back.
    if (m_IsInTransition)
        canon->SetRotation(engine::LookRotation(transform()->forward()));
    else if (canon->localRotation() != m_InitialCanonRotation)
        canon->SetLocalRotation(m_InitialCanonRotation); // a cannon at rest is not marked as moved each frame
}
