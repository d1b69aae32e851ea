#pragma once
// FeverVisual: what the player sees of the fever meter on the shooter — particle effects that play
// over ranges of the meter's fill, a shot effect when fever fires, and a material value on one
// renderer that follows the fill.
//
// The renderer's value goes through a property block (the shared material stays untouched): the
// float m_FresnelProperty holds the fill 0..1, and, when m_FresnelColor is not transparent, the
// emission colour is m_FresnelColor × fill, so the shooter glows brighter as the meter fills.
// Presentation only: it listens to the fever's events and never changes the game.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/crowd/FXActivation.h"

#include <string>
#include <vector>

class PlayerFever;

class FeverVisual : public engine::Component
{
    VARNOCK_FIELDS(FeverVisual);

public:
    engine::Ref<PlayerFever> m_PlayerFever;
    engine::Ref<engine::ParticleSystem> m_FeverShootFX; // optional
    std::vector<FXActivation> m_FXActivations;
    engine::Ref<engine::MeshRenderer> m_FresnelRenderer; // optional
    std::string m_FresnelProperty = "_Fresnel";
    engine::Color m_FresnelColor{0.0f, 0.0f, 0.0f, 0.0f}; // the glow at a full meter; transparent: none

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void OnUpdateCharge(float fill);
    void OnTriggerFeverBehaviour();
    void WriteFresnel();

    engine::Ref<PlayerFever> m_Listened;
    // The renderer's overrides as last read, reused so that a kill's update allocates nothing.
    engine::MaterialPropertyBlock m_Block;
};
