#pragma once
// CurrentUnitDisplay: a crowd's unit count in m_Formatting, refreshed on every spawn and death.
// Without a crowd set it counts the shooter's.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <string>

namespace engine
{
class Text;
}
class CrowdController;
class Unit;

class CurrentUnitDisplay : public engine::Component
{
    VARNOCK_FIELDS(CurrentUnitDisplay);

public:
    CurrentUnitDisplay() = default;
    CurrentUnitDisplay(const CurrentUnitDisplay& other)
        : Component(other), m_Formatting(other.m_Formatting), m_CrowdController(other.m_CrowdController),
          m_TextUI(other.m_TextUI)
    {
    }
    ~CurrentUnitDisplay() override;

    std::string m_Formatting = "{0}";
    engine::Ref<CrowdController> m_CrowdController;
    engine::Ref<engine::Text> m_TextUI;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    bool ReceivesFrameCalls() const override { return false; }

private:
    void OnUnitSpawn(Unit* unit);
    void Refresh();
    void Unsubscribe();

    engine::Ref<CrowdController> m_Subscribed;
};
