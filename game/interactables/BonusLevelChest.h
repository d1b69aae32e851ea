#pragma once
// BonusLevelChest: a coin chest of the bonus level. It earns m_CoinPerDamageTaken coins for every
// point of damage its obstacle takes (the life of every unit that runs into it), shows the sum
// over itself, flashes and plays its hit animation. The level run controller adds the Coin of
// every chest still active under the level when a bonus level is won; the counter over the chest
// is hidden once the level is won.
//
// Every hit also raises onAnyHit, so the chest bursting with coins is heard.
//
// Put the chest on an object that stays active when its obstacle breaks (the obstacle on a child)
// so that a broken chest's coins still count.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/event/Event.h"
#include "game/flow/GamePhase.h"

#include <cstdint>

namespace engine
{
class Animator;
class ParticleSystem;
class Text;
} // namespace engine
class AttackableObstacle;

class BonusLevelChest : public engine::Component
{
public:
    VARNOCK_FIELDS(BonusLevelChest);

    // ---- tunable ----
    int32_t m_CoinPerDamageTaken = 1;
    engine::Ref<engine::Text> m_CoinDisplay;
    engine::Ref<engine::GameObject> m_CoinUIObject;
    engine::Ref<AttackableObstacle> m_AttackableComponent;
    engine::Ref<engine::ParticleSystem> m_FX;
    engine::Ref<engine::Animator> m_Animator;

    // Coins collected.
    int32_t Coin = 0;

    // Raised after every chest's hit (the game's sounds listen here).
    static inline engine::Event<> onAnyHit;

    bool ReceivesFrameCalls() const override { return false; }
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void OnTakenDamage(int32_t _Damage);
    void OnGamePhaseChanged(StarterKit::GamePhase _Phase);

private:
    void ShowCoin();

    int m_HitTriggerHash = 0;
    // The obstacle whose hits are counted, as subscribed (the field may be changed later).
    engine::Ref<AttackableObstacle> m_Subscribed;
};
