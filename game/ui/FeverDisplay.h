#pragma once
// FeverDisplay: the fever gauge. Its fill follows the meter every frame; it takes m_FeverColor
// while fever is ready and m_ChargeColor otherwise. Without a fever set it shows the shooter's.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/math/Types.h"

namespace engine
{
class Image;
}
class PlayerFever;

class FeverDisplay : public engine::Component
{
    VARNOCK_FIELDS(FeverDisplay);

public:
    engine::Ref<PlayerFever> m_PlayerFever;
    engine::Ref<engine::Image> m_Fill;
    engine::Color m_ChargeColor{1.0f, 0.8f, 0.2f, 1.0f};
    engine::Color m_FeverColor{1.0f, 0.3f, 0.2f, 1.0f};

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnEnableFever();
    void OnChargeAgain();
    void SetColor(const engine::Color& color);

    engine::Ref<PlayerFever> m_Subscribed;
};
