#pragma once
// CharacterAnimation: the shooter's launcher shows its charge and plays its animations. Only the
// launcher of the current skin is shown; its animator plays the charging and shooting clips; one
// projectile visual per charged unit sits in it; and during transitions the cannon keeps looking
// along the shooter's forward axis while the carrier's visual swings.
//
// Skin: index = SkinID modulo the number of launchers (a negative id wraps from the end); that
// launcher is activated and every other one deactivated. A shooter without launchers shows none
// and says so in a warning. A charge update near 0 (a new charge) sets "IsCharging" on the shown
// launcher; each update shows the first floor(adapted charge) visuals and hides the rest up to the
// maximum burst. A shot that carries at least one unit fires "Shoot". When the game starts,
// "ChargeSpeed" = 1 / full charge time, so a full charge of the animation lasts as long as the
// shooter's.
//
// Transitions are the sub-phase ROUND_TRANSITION: the run controller is in transition exactly
// while it announces that sub-phase (it sets one beside the other), so the animation follows the
// announcement and needs no reference to the controller, which itself drives these components.
// Presentation only: it reads the shooter and never changes the game.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/math/Types.h"
#include "game/flow/GamePhase.h"

#include <cstdint>
#include <vector>

class Player;
class PlayerVisualLauncher;

class CharacterAnimation : public engine::Component
{
    VARNOCK_FIELDS(CharacterAnimation);

public:
    static constexpr const char* c_ShootTriggerName = "Shoot";
    static constexpr const char* c_ChargeSpeedFloatName = "ChargeSpeed";
    static constexpr const char* c_IsChargingBoolName = "IsCharging";

    std::vector<engine::Ref<PlayerVisualLauncher>> m_Launchers; // one per skin; entries may be empty
    engine::Ref<Player> m_Player; // the Player on this object when not set
    engine::Ref<engine::Transform> m_Canon;

    // The launcher of skin `id`, or -1 when there is no launcher.
    int32_t LauncherIndex(int32_t id) const;
    bool IsInTransition() const { return m_IsInTransition; }

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void OnSkinChanged(int32_t id);
    void OnChargeUpdated(float charge);
    void OnStartShooting();
    void OnGamePhaseChanged(StarterKit::GamePhase phase);
    void OnGameSubPhaseChanged(StarterKit::GameSubPhase subPhase);

    engine::Quaternion m_InitialCanonRotation = engine::QuaternionIdentity;
    engine::Ref<Player> m_Listened;
    bool m_IsInTransition = false;
    bool m_Awake = false;
};
