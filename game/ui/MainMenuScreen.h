#pragma once
// MainMenuScreen: shows the upgrade menu from the second level on (hidden on the very first).

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

class MainMenuScreen : public engine::Component
{
    VARNOCK_FIELDS(MainMenuScreen);

public:
    engine::Ref<engine::GameObject> m_IncrementalMenu;

    void OnEnable() override;
    bool ReceivesFrameCalls() const override { return false; }
};
