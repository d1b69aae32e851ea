/*
 * Converts the damage reported by an obstacle into coins and keeps the counter, particles and
 * animation in step with it. Awake subscribes to the obstacle's hits and to the game phase, and
 * OnDestroy undoes both. The counter object is shown whenever the chest is enabled and hidden on
 * success, while the sum itself is kept.
 */
#include "game/interactables/BonusLevelChest.h"

#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/flow/GameMode.h"
#include "game/interactables/AttackableObstacle.h"

#include <string>

void BonusLevelChest::Awake()
{
    if (AttackableObstacle* obstacle = m_AttackableComponent.Get())
    {
        obstacle->onTakenDamage.Add(this, &BonusLevelChest::OnTakenDamage);
        m_Subscribed = obstacle;
    }
    // Writes the starting sum, so the label does not show its authored text until the first hit.
    ShowCoin();
    m_HitTriggerHash = engine::Animator::StringToHash("Hit");
    // This event is static and can outlive the chest, so OnDestroy must remove the handler.
    StarterKit::GameMode::onGamePhaseChanged.Add(this, &BonusLevelChest::OnGamePhaseChanged);
}

void BonusLevelChest::OnEnable()
{
    if (engine::GameObject* counter = m_CoinUIObject.Get())
        counter->SetActive(true);
}

void BonusLevelChest::OnDestroy()
{
    if (AttackableObstacle* obstacle = m_Subscribed.Get())
        obstacle->onTakenDamage.Remove(this, &BonusLevelChest::OnTakenDamage);
    StarterKit::GameMode::onGamePhaseChanged.Remove(this, &BonusLevelChest::OnGamePhaseChanged);
}

void BonusLevelChest::OnTakenDamage(int32_t _Damage)
{
    // The damage is the full life of the unit, even when the obstacle had less health left: at 3
    // coins per point, a unit with life 5 adds 15.
    Coin += _Damage * m_CoinPerDamageTaken;
    ShowCoin();
    if (engine::ParticleSystem* fx = m_FX.Get())
        fx->Play();
    if (engine::Animator* animator = m_Animator.Get())
        animator->SetTrigger(m_HitTriggerHash);
    // Raised last, so listeners find the sum and the label already updated.
    onAnyHit.Invoke();
}

void BonusLevelChest::OnGamePhaseChanged(StarterKit::GamePhase _Phase)
{
    // Other phases leave the counter as it is; only OnEnable shows it again.
    if (_Phase != StarterKit::GamePhase::SUCCESS)
        return;
    if (engine::GameObject* counter = m_CoinUIObject.Get())
        counter->SetActive(false);
}

void BonusLevelChest::ShowCoin()
{
    if (engine::Text* text = m_CoinDisplay.Get())
        text->SetText(std::to_string(Coin));
}

void BonusLevelChest::DescribeFields(engine::TypeBuilder<BonusLevelChest>& t)
{
    t.Field("m_CoinPerDamageTaken", &BonusLevelChest::m_CoinPerDamageTaken);
    t.Field("m_CoinDisplay", &BonusLevelChest::m_CoinDisplay);
    t.Field("m_CoinUIObject", &BonusLevelChest::m_CoinUIObject);
    t.Field("m_AttackableComponent", &BonusLevelChest::m_AttackableComponent);
    t.Field("m_FX", &BonusLevelChest::m_FX);
    t.Field("m_Animator", &BonusLevelChest::m_Animator);
    // Only the obstacle is required; the label, counter, particles and animator may be left unset,
    // and each is checked before use. A rate of 0 is accepted and earns nothing.
    t.Validate([](const BonusLevelChest& c, engine::Validation& v) {
        if (!c.m_AttackableComponent)
            v.Fault("/m_AttackableComponent", "a chest without the obstacle whose hits it counts",
                    "a reference to an AttackableObstacle ({\"component\": id})");
        if (c.m_CoinPerDamageTaken < 0)
            v.Fault("/m_CoinPerDamageTaken", "a chest that takes coins away", "0 or more coins per point of damage");
    });
}
VARNOCK_REGISTER_COMPONENT(BonusLevelChest, "BonusLevelChest");
