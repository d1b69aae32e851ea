#pragma once
// FeverHint: the hint shown while fever is ready (until it fires or the main menu resets it).
// Without a fever set it follows the shooter's.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

class PlayerFever;

class FeverHint : public engine::Component
{
    VARNOCK_FIELDS(FeverHint);

public:
    FeverHint() = default;
    FeverHint(const FeverHint& other)
        : Component(other), m_PlayerFever(other.m_PlayerFever), m_HintTextGO(other.m_HintTextGO)
    {
    }
    ~FeverHint() override;

    engine::Ref<PlayerFever> m_PlayerFever;
    engine::Ref<engine::GameObject> m_HintTextGO;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool ReceivesFrameCalls() const override { return false; }

    bool IsFeverEnabled() const { return m_IsFeverEnabled; }

private:
    void OnEnableFever();
    void OnFeverOver();
    void SetHint(bool shown);
    void Unsubscribe();

    bool m_IsFeverEnabled = false;
    engine::Ref<PlayerFever> m_Subscribed;
};
