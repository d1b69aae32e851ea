#pragma once
// TemplateLevelText: shows the level manager's level on a text, counted from 1 for the player
// ("LEVEL 5" for level index 4), after m_Prefix.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/ui/UI.h"

#include <string>

class TemplateLevelText : public engine::Component
{
    VARNOCK_FIELDS(TemplateLevelText);

public:
    engine::Ref<engine::Text> m_Text; // the Text on the same object unless set
    std::string m_Prefix = "LEVEL ";

    void Awake() override;
    void Update() override;

private:
    int m_Shown = -1;
};
